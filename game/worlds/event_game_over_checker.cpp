/*
 * Ends an event scene: a game-over message with an occurrence code is checked against the event
 * clock, then the end is saved, the reward is booked once and the popup copies are filled and
 * shown. The popup can appear again for the same code, but the saved code keeps the reward from
 * being added twice. Separately, Update copies the clock's countdown into the timer labels.
 * Closing the popup asks the bus for the change to the main scene.
 */
#include "game/worlds/event_game_over_checker.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/save/save_store.h"
#include "game/common/event_list.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/common/ui_handles.h"
#include "game/services/iap_script.h"
#include "game/worlds/time_online_manager_event.h"

namespace game {
namespace {

constexpr const char* kGiveRewardEvent = "GiveRewardEvent_";  // + event code
constexpr const char* kTotalReset = "TotalReset";             // + event code
constexpr const char* kZedorav = "Zedorav_";                  // + event code
constexpr const char* kPackText = "Here's your 20 million cash. And don't be a snitch!";
constexpr const char* kCounterText = "Here's your 10 million cash. And don't be a snitch!";
constexpr const char* kStartTimer = "00:00:00";

// A key outside the event list gives -1 and falls to the default text, which the fifth event also
// uses.
std::string ThankYou(std::string_view key) {
    switch (events::IndexOfKey(key).value_or(-1)) {
        case 0: return "Thank for playing Japan room";
        case 1: return "Thank for playing Italy room";
        case 2: return "Thank for playing ElectionDebate room";
        case 3: return "Thank for playing Russia room";
        default: return "Thank for playing China Town room";
    }
}

}  // namespace

const TimeOnlineManagerEvent* EventGameOverChecker::Clock() const { return TimeOnlineManagerEvent::Of(GetEngine()); }

void EventGameOverChecker::OnEnable() {
    Listen(messages::OnEventGameOver, [this](const engine::Payload& payload) {
        if (const std::string* code = payload.AsString()) OnEventGameOver(*code);
    });
}

void EventGameOverChecker::Start() {
    for (const auto& label : EventTimer) SetText(label, kStartTimer);
    for (const PopupCopy& copy : GameOverPopup) SetActive(copy.panel, false);
}

// Without a clock the labels keep their last text, at first the zero time from Start.
void EventGameOverChecker::Update() {
    const TimeOnlineManagerEvent* clock = Clock();
    if (!clock) return;
    // This scene's own countdown; the last listed one when the schedule does not list it.
    std::string text = clock->EventtimeString;
    if (const auto own = events::IndexOfScene(GetScenes().activeSceneName())) {
        for (int i = 0; i < clock->EventCount(); ++i) {
            if (clock->KeyAt(i) == events::kEvents[static_cast<size_t>(*own)].key) text = clock->TimerText(i);
        }
    }
    for (const auto& label : EventTimer) SetText(label, text);
}

void EventGameOverChecker::OnEventGameOver(const std::string& code) {
    const TimeOnlineManagerEvent* clock = Clock();
    // A report for any code but the one the clock holds as active is dropped.
    if (!clock || code != clock->eventNameActiveCode) return;
    const std::string_view scene = GetScenes().activeSceneName();
    for (size_t k = 0; k < events::kEvents.size(); ++k) {
        const int position = static_cast<int>(k);
        // An event position the schedule does not list is skipped.
        if (scene != events::kEvents[k].scene || !clock->IsListed(position)) continue;
        // An event still counting down to its start or its end is not over, so no popup appears.
        if (clock->IsStarting(position) || clock->IsEnding(position)) continue;
        ShowPopup(code, *clock);
    }
}

void EventGameOverChecker::ShowPopup(const std::string& code, const TimeOnlineManagerEvent& clock) {
    // A shown event the schedule no longer lists reads as no event.
    const std::string thanks = ThankYou(clock.KeyAt(clock.UpcomingEvent));
    engine::SaveStore& store = GetStore();
    store.Save(kGiveRewardEvent + code, true);
    const int32_t resets = store.Load(kTotalReset + code, int32_t{0});
    engine::SceneObject* timer = FindObject(object_paths::GameTimer);
    // A missing timer object or a missing IAP_Script counts as pack not bought.
    const auto* iap = timer ? timer->GetComponent<IAP_Script>() : nullptr;
    const bool packBought = iap && iap->isAlreadyPurchaseEvent;
    PayEndReward(code, packBought);
    // The pack text wins over the reset count. Without the pack, 0 or 1 resets give the thanks and
    // OKAY, while 2 or more give the counter text and CLAIM.
    const std::string message = packBought ? kPackText : resets < 2 ? thanks : kCounterText;
    const std::string label = resets > 1 || packBought ? "CLAIM" : "OKAY";
    for (const PopupCopy& copy : GameOverPopup) {
        SetText(copy.message, message);
        SetText(copy.buttonLabel, label);
        SetActive(copy.panel, true);
    }
}

void EventGameOverChecker::PayEndReward(const std::string& code, bool packBought) {
    engine::SaveStore& store = GetStore();
    // The occurrence code itself is the paid mark; once it exists, the stored balance is not
    // touched again.
    if (store.Exists(code)) return;
    const double counters = store.Exists(kZedorav + code) && store.Load(kZedorav + code, int32_t{0}) > 1 ? kCounterReward : 0.0;
    // The pack replaces the counter reward instead of adding to it: with a count of 3 the reward
    // is 20000000 with the pack and 10000000 without, and a count of 1 without the pack gives 0.
    const double reward = packBought ? kPackReward : counters;
    if (!store.Exists(save_keys::Raverid)) store.Save(save_keys::Raverid, 0.0);
    store.Save(save_keys::Raverid, store.Load(save_keys::Raverid, 0.0) + reward);
    // Saved even when the reward was 0, so a later report of this code cannot pay either.
    store.Save(code, true);
}

void EventGameOverChecker::OnCloseGameOverScreen() {
    for (const PopupCopy& copy : GameOverPopup) SetActive(copy.panel, false);
    if (GetScenes().activeSceneName() != scene_names::MainScene) {
        GetBus().Send(messages::OnStartChangeScene, engine::Payload(std::string(scene_names::MainScene)));
    }
}

}  // namespace game
