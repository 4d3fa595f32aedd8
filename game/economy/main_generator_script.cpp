/*
 * Copies one card's additive multiplier term onto a set of badges each frame, hiding them at zero
 * or without a card, and rewrites their text only when the term changes.
 */
#include "game/economy/main_generator_script.h"

#include "engine/device/device.h"
#include "engine/ui/text.h"
#include "game/economy/generator_script.h"

namespace game {

void MainGeneratorScript::Update() {
    const GeneratorScript* card = gen.Get();
    const double term = card ? card->TotalMultiplierAdditive : 0.0;
    const bool shown = term != 0.0;
    // m_written forces the first write: a first term of 0 would equal m_shownTerm's initial value.
    const bool rewrite = !m_written || term != m_shownTerm;
    const std::string text = rewrite ? "MULTIPLIER X" + engine::FormatNumber(term, "G", GetDevice().culture()) : std::string();
    for (const auto& handle : totalMultiplier) {
        engine::SceneObject* badge = handle.Get();
        if (!badge) continue;
        badge->SetActive(shown);
        if (!rewrite) continue;
        if (auto* label = badge->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    }
    m_shownTerm = term;
    m_written = true;
}

}  // namespace game
