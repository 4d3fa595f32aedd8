/*
 * Builds one line of names and earnings and scrolls it endlessly through two texts per
 * orientation. Enabling the component or a changed ad multiplier asks for a new line by a delayed
 * message; the handler writes it to all four texts and marks both widths as stale. Update then
 * moves the pair whose canvas draws, and Move measures the line again before using its width.
 */
#include "game/shell/scroll.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measure.h"
#include "game/common/message_names.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"

namespace game {

void Scroll::OnEnable() {
    if (const MainGeneratorScript* catalogue = mainGen.Get()) nameDisplayString = catalogue->genNamesString;
    Listen(messages::OnUpdateTickerData, &Scroll::OnUpdateTickerData);
    Listen(messages::OnSetAdMultiplier, &Scroll::OnSetAdMultiplier);
    // Set before the request goes out, since the handler ignores messages while OnStart is false,
    // as it is after OnDisable.
    OnStart = true;
    GetBus().Send(messages::OnUpdateTickerData, engine::Payload(0), 1.0f);
}

// The boost's value is not the ticker's: it only asks for a fresh line.
void Scroll::OnSetAdMultiplier() { GetBus().Send(messages::OnUpdateTickerData, engine::Payload(0), 1.0f); }

void Scroll::OnUpdateTickerData() {
    if (!OnStart) return;
    const MoneyManager* wallet = getMoneyUnit.Get();
    std::string line;
    for (size_t i = 0; i < generators.size(); ++i) {
        const GeneratorScript* card = generators[i].Get();
        const double pays = card ? card->earningsPerCycle : 0.0;
        // A generator beyond the end of the name list still gets its entry, with an empty name.
        const std::string& name = i < nameDisplayString.size() ? nameDisplayString[i] : std::string();
        line += name + " $" + (wallet ? wallet->GetStringForValue(pays) : std::string()) + " <sprite name=PriceUp> ";
    }
    for (auto* handle : {&tinkerText1, &tinkerText2, &tinkerText1port, &tinkerText2port}) {
        if (engine::Text* text = handle->Get()) text->SetText(line);
    }
    m_land.measured = false;
    m_port.measured = false;
}

namespace {

// Active in the hierarchy and on the canvas that draws: a turn of the device only switches
// canvases off, so the hidden orientation's pair keeps its place.
bool Showing(const engine::Text& text) {
    if (!text.gameObject().activeInHierarchy()) return false;
    for (const engine::SceneObject* o = &text.gameObject(); o; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<engine::Canvas>()) return canvas->enabled();
    }
    return true;
}

}  // namespace

void Scroll::Update() {
    engine::Text* first = tinkerText1.Get();
    engine::Text* second = tinkerText2.Get();
    if (first && second && Showing(*first)) Move(*first, *second, OnSwitch, m_land);
    first = tinkerText1port.Get();
    second = tinkerText2port.Get();
    if (first && second && Showing(*first)) Move(*first, *second, OnSwitch2, m_port);
}

void Scroll::Move(engine::Text& first, engine::Text& second, bool& flag, Pair& pair) {
    auto* a = first.gameObject().GetComponent<engine::RectTransform>();
    auto* b = second.gameObject().GetComponent<engine::RectTransform>();
    if (!a || !b) return;
    // Measured once per line: the width changes only when the line does.
    if (!pair.measured) {
        pair.width = engine::TextMeasure::PreferredWidth(first);
        pair.measured = true;
    }
    const float w = pair.width;
    const float x1 = a->anchoredPosition().x;
    const float x2 = b->anchoredPosition().x;
    // The leader changes when a text is more than one line width from kTestLine. With w = 1000 and
    // the first text at -1401, the distance is 1001, so the second text, at -391, takes the lead
    // and the first moves behind it, to about 619.
    if (std::fabs(x1 - kTestLine) > w) flag = true;
    else if (std::fabs(x2 - kTestLine) > w) flag = false;
    engine::RectTransform& leader = flag ? *b : *a;
    engine::RectTransform& follower = flag ? *a : *b;
    const engine::Vec2 at = leader.anchoredPosition();
    const float x = at.x - static_cast<float>(speed) * GetTime().deltaTime();
    leader.SetAnchoredPosition({x, at.y});
    // Placed from the leader's new position instead of moved by its own step, so the gap cannot
    // drift and a new width takes effect at once.
    follower.SetAnchoredPosition({x + w + kGap, follower.anchoredPosition().y});
}

}  // namespace game
