/*
 * Shows and retires the bubbles in answer to two bus messages, each carrying a step number. The
 * flag vector is the shared state: true means the step is done, and both handlers return early on
 * it. Showing leaves the flag alone; closing sets it and writes the vector to the save store.
 * OnEnable settles the flags before it starts listening, so the handlers find at least kSteps
 * entries.
 */
#include "game/worlds/exploration_tutorial.h"

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"

namespace game {
namespace {

constexpr const char* kFlagsKey = "ExplorationTutorial";
constexpr size_t kPointerChild = 0;
constexpr size_t kTextChild = 1;

void ShowPointer(const engine::Handle<engine::SceneObject>& bubble, bool shown) {
    if (engine::SceneObject* b = bubble.Get()) {
        if (engine::SceneObject* pointer = b->Child(kPointerChild)) pointer->SetActive(shown);
    }
}

}  // namespace

void ExplorationTutorial::OnEnable() {
    HideAll();
    engine::SaveStore& store = GetStore();
    if (store.Exists(kFlagsKey)) {
        tutorialActive = store.Load(kFlagsKey, std::vector<bool>());
        if (tutorialActive.size() < kSteps) {
            engine::Log::Warning("exploration tutorial: " + std::to_string(tutorialActive.size()) + " stored flags, not " +
                                 std::to_string(kSteps) + "; the missing steps count as not done");
            // Padding with false keeps the steps already done: a stored {true} becomes {true,
            // false, false}. The handlers index up to kSteps - 1, so a shorter vector would be
            // read past its end.
            tutorialActive.resize(kSteps, false);
        }
    } else {
        // Flags preset to true by the scene survive here; the resize only adds entries.
        tutorialActive.resize(std::max(tutorialActive.size(), kSteps), false);
        Store();
    }
    // Whoever has started a mission (even one collected since) is past the bubbles.
    if (store.Exists(save_keys::ActiveExploration)) {
        tutorialActive.assign(tutorialActive.size(), true);
        Store();
    }
    Listen(messages::ExplorationTutorial, &ExplorationTutorial::ExplorationTutorialShow);
    Listen(messages::ExplorationTutorialClose, &ExplorationTutorial::ExplorationTutorialClose);
}

// Guards the indexing in both handlers: steps 0 to 2 pass, -1 and 3 are logged and ignored.
bool ExplorationTutorial::KnownStep(int32_t step) const {
    if (step >= 0 && static_cast<size_t>(step) < kSteps) return true;
    engine::Log::Warning("exploration tutorial: no step " + std::to_string(step));
    return false;
}

void ExplorationTutorial::ExplorationTutorialShow(int32_t step) {
    if (!KnownStep(step)) return;
    const auto n = static_cast<size_t>(step);
    if (tutorialActive[n]) return;
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnTapGA_Report, engine::Payload("OnShowTutorial_Exploration_" + std::to_string(step)));
    HideAll();
    for (const auto& overlay : TutorialPanels) SetActive(overlay, true);
    for (const auto* bubbles : {&TutorialObj, &TutorialObjPort}) {
        // The two orientations' lists may differ in length; one without this step is skipped while
        // the other still shows.
        if (n >= bubbles->size()) continue;
        const auto& bubble = (*bubbles)[n];
        SetActive(bubble, true);
        engine::SceneObject* b = bubble.Get();
        engine::SceneObject* holder = b ? b->Child(kTextChild) : nullptr;
        if (auto* text = holder ? holder->GetComponentInChildren<engine::Text>(true) : nullptr) {
            text->SetText(n < tutorialMessage.size() ? tutorialMessage[n] : std::string());
        }
        ShowPointer(bubble, n != 2);
    }
    // The delayed message closes the step after 5 seconds. If it was closed sooner,
    // ExplorationTutorialClose finds the flag set and returns, so the step is reported and saved
    // once.
    if (n == 2) bus.Send(messages::ExplorationTutorialClose, engine::Payload(2), kLastStepSeconds);
}

// Does not ask whether the step was ever shown: a close for an open step marks it done, and later
// requests to show it are ignored.
void ExplorationTutorial::ExplorationTutorialClose(int32_t step) {
    if (!KnownStep(step)) return;
    const auto n = static_cast<size_t>(step);
    if (tutorialActive[n]) return;
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnTapGA_Report, engine::Payload("OnTutorialClose_Exploration_" + std::to_string(step)));
    HideAll();
    tutorialActive[n] = true;
    Store();
    if (n == 1)
        bus.Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"Tutorial", "Tutorial_CityDominationTapButton_Done"}));
    if (n == 2) {
        bus.Send(messages::OnGA_Report_New,
                 engine::Payload(std::vector<std::string>{"Tutorial", "Tutorial_CityDominationSelectMission_Done"}));
    }
}

void ExplorationTutorial::HideAll() {
    for (const auto& overlay : TutorialPanels) SetActive(overlay, false);
    for (const auto* bubbles : {&TutorialObj, &TutorialObjPort}) {
        for (const auto& bubble : *bubbles) {
            SetActive(bubble, false);
            ShowPointer(bubble, false);
        }
    }
}

void ExplorationTutorial::Store() { GetStore().Save(kFlagsKey, tutorialActive); }

}  // namespace game
