/*
 * Keeps the event entries inside an event scene in step with the event clock. Start or a check
 * message first records the active event as greeted where that applies and then sets up the
 * entries, while a status message only sets them up. Update writes countdowns over the labels once
 * the clock has loaded. Entering an event saves the entry before asking the bus to change scene.
 */
#include "game/worlds/event_handler.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/save/save_store.h"
#include "game/common/event_list.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/worlds/time_online_manager_event.h"

namespace game {
namespace {

constexpr const char* kClosedLabel = "Event is \nClosed";
constexpr const char* kOpenSoon = "OPEN SOON";
constexpr size_t kWelcomeFlags[] = {9, 10, 11};

// An index past the end reads as false, so a saved list of 10 flags answers for 9, while 10 and 11
// count as not set.
bool At(const std::vector<bool>& flags, size_t i) { return i < flags.size() && flags[i]; }

}  // namespace

const TimeOnlineManagerEvent* EventHandler::Clock() const { return TimeOnlineManagerEvent::Of(GetEngine()); }

void EventHandler::OnEnable() {
    Listen(messages::OnCheckEventCall, &EventHandler::OnCheckEvent);
    Listen(messages::OnUpdateEventStatus, &EventHandler::OnSetupEventBtns);
}

void EventHandler::Start() { OnCheckEvent(); }

void EventHandler::OnCheckEvent() {
    const TimeOnlineManagerEvent* clock = Clock();
    // Without an active event the entries are not set up here; the status message still does that.
    if (!clock || !clock->hasActiveEvent) return;
    engine::SaveStore& store = GetStore();
    if (!store.Exists(clock->eventNameActive)) {
        const std::vector<bool> flags = store.Load(save_keys::TotalTutorial, std::vector<bool>{});
        bool tutorial = false;
        if (store.Exists(save_keys::TotalTutorial)) {
            for (size_t flag : kWelcomeFlags) tutorial = tutorial || At(flags, flag);
        }
        // No welcome in an event scene; the home world will not greet this event afterwards.
        if (store.Exists(save_keys::OnShowRestorDataPopup) || tutorial) store.Save(clock->eventNameActive, int32_t{1});
    }
    OnSetupEventBtns();
}

void EventHandler::OnSetupEventBtns() {
    const TimeOnlineManagerEvent* clock = Clock();
    if (!clock) return;
    for (int i = 0; i < clock->EventCount(); ++i) {
        const std::string key = clock->KeyAt(i);
        // The order decides: starting wins over ending, and ending over switched on. An event that
        // is switched on but in neither phase stays locked without a countdown, and one that is
        // not switched on has its root hidden.
        if (clock->IsStarting(i)) OnSetbuttonStatus(true, false, key);
        else if (clock->IsEnding(i)) OnSetbuttonStatus(false, true, key);
        else if (clock->IsSwitchedOn(i)) OnSetbuttonStatus(true, false, key);
        else OnEventCominigSoon(key, false);
    }
    // SetStatus does not touch root, so the scene's own entry stays hidden whichever branch it
    // took above.
    if (const auto own = events::IndexOfScene(GetScenes().activeSceneName())) screenEventBtn.Hide(static_cast<size_t>(*own));
}

void EventHandler::OnSetbuttonStatus(bool status_Locked, bool status_Launch, const std::string& nameEvent) {
    screenEventBtn.SetStatus(status_Locked, status_Launch, nameEvent);
}

void EventHandler::OnEventCominigSoon(const std::string& nameEvent, bool isStarted) { screenEventBtn.ComingSoon(nameEvent, isStarted); }

void EventHandler::Update() {
    const TimeOnlineManagerEvent* clock = Clock();
    if (clock && clock->isLoaded) screenEventBtn.WriteCountdowns(*clock);
}

void EventHandler::OnGoToEventScene(const std::string& eventKey) {
    const TimeOnlineManagerEvent* clock = Clock();
    const std::optional<std::string_view> scene = events::SceneOfKey(eventKey);
    if (!clock || !scene) return;
    // The occurrence of this event, not of whichever event the clock shows as the next one.
    std::string code;
    // Stops at the shorter list, so a name without a matching code is passed over.
    for (size_t i = 0; i < clock->EventName.size() && i < clock->EventNameCode.size(); ++i) {
        if (clock->EventName[i] == eventKey) code = clock->EventNameCode[i];
    }
    // Without an occurrence code nothing is saved and no scene change is sent.
    if (code.empty()) return;
    NameEvenScene = std::string(*scene);
    GetStore().Save(std::string(save_keys::HasEnterEvent_) + code, NameEvenScene);
    GetBus().Send(messages::OnStartChangeScene, engine::Payload(NameEvenScene));
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("Business:Launch:" + NameEvenScene));
}

}  // namespace game
