/*
 * Shows the state of the timed events on the main scene and leads the player into them. Start pays
 * outstanding end rewards and runs OnCheckEvent, which greets the player if due and then refreshes
 * the event entries. When the clock has no upcoming event yet, the check is put off through
 * m_checkWaiting until a status message finds one. Update rewrites the countdown texts each frame,
 * and both ways into an event end in Enter, which saves the entry and asks for the scene change.
 */
#include "game/worlds/event_welcome_script.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "game/common/event_list.h"
#include "game/common/finite_amount.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/services/net_work_check.h"
#include "game/worlds/business_manager_script_new.h"
#include "game/worlds/time_online_manager_event.h"

namespace game {
namespace {

// The tutorial flags after which a new player may be greeted.
constexpr size_t kWelcomeTutorialFlags[] = {9, 10, 11};

// One set flag among the listed positions is enough. A shorter saved list is no error: with 10
// flags only position 9 can count, and positions 10 and 11 are skipped.
bool TutorialAllowsWelcome(const engine::SaveStore& store) {
    const std::string key(save_keys::TotalTutorial);
    if (!store.Exists(key)) return false;
    const std::vector<bool> flags = store.Load(key, std::vector<bool>{});
    for (size_t flag : kWelcomeTutorialFlags) {
        if (flag < flags.size() && flags[flag]) return true;
    }
    return false;
}

// The position of the upcoming event among the five, when it is one of them.
std::optional<size_t> UpcomingIndex(const TimeOnlineManagerEvent& clock) {
    const int u = clock.UpcomingEvent;
    // Being listed in the schedule is not enough: the position also indexes the arrays of five
    // messages and icons, so a sixth event has no welcome here.
    if (!clock.IsListed(u) || u >= static_cast<int>(events::kEvents.size())) return std::nullopt;
    return static_cast<size_t>(u);
}

}  // namespace

TimeOnlineManagerEvent* EventWelcomeScript::Clock() const { return TimeOnlineManagerEvent::Of(GetEngine()); }

bool EventWelcomeScript::Online() const {
    engine::SceneObject* timer = FindObject(object_paths::GameTimer);
    const NetWorkCheck* network = timer ? timer->GetComponent<NetWorkCheck>() : nullptr;
    // A missing timer object or network component reads as offline.
    return network && network->networkState;
}

// Everything starts hidden before the handlers are registered, so a message can only show panels
// after this reset and is not undone by it.
void EventWelcomeScript::Awake() {
    for (const auto& panel : networkError) SetActive(panel, false);
    ShowSideButton(false);
    for (const WelcomeCopy& copy : WelcomeScreenEvent) SetActive(copy.root, false);
    Listen(messages::OnCheckEventCall, &EventWelcomeScript::OnCheckEvent);
    Listen(messages::OnUpdateEventStatus, &EventWelcomeScript::OnEventStatus);
}

void EventWelcomeScript::Start() {
    PayEndRewards();
    OnCheckEvent();
}

void EventWelcomeScript::PayEndRewards() {
    // The end popups announce cash that their event scenes only add to a running total; home
    // pays the part of it not paid yet, and remembers how much that was.
    engine::SaveStore& store = GetStore();
    if (!store.Exists(save_keys::Raverid)) return;
    const double total = FiniteAmount::Held(store.Load(save_keys::Raverid, 0.0), 0.0);
    const double paid = FiniteAmount::Held(store.Load(save_keys::RaveridPaid, 0.0), 0.0);
    // Written as a negated comparison so that equal amounts, a smaller total and a value that is
    // not a number all end without a payment.
    if (!(total > paid)) return;
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(total - paid));
    // Stores the whole total and not the amount just sent, because the next payment is again a
    // difference. With a total of 5,000,000 and 3,000,000 paid, 2,000,000 is sent and 5,000,000 is
    // remembered; a second call then pays nothing.
    store.Save(save_keys::RaveridPaid, total);
}

void EventWelcomeScript::OnCheckEvent() {
    const TimeOnlineManagerEvent* clock = Clock();
    // An upcoming position the schedule does not list reads as no event.
    if (!clock || !clock->HasUpcomingEvent()) {
        // No greeting is marked and no entry is touched here; OnEventStatus repeats the check once
        // the clock has an event.
        m_checkWaiting = true;
        return;
    }
    m_checkWaiting = false;
    engine::SaveStore& store = GetStore();
    // The event key itself is the save key that marks the greeting as done. While neither the
    // restore popup's key nor the tutorial allows a greeting, the mark is not written, so a later
    // check can still greet for the same event.
    if (!store.Exists(clock->eventNameActive) && (store.Exists(save_keys::OnShowRestorDataPopup) || TutorialAllowsWelcome(store))) {
        OnOpenEventPopup();
        store.Save(clock->eventNameActive, int32_t{1});
    }
    OnSetupEventBtns();
}

void EventWelcomeScript::OnEventStatus() {
    const TimeOnlineManagerEvent* clock = Clock();
    if (m_checkWaiting && clock && clock->HasUpcomingEvent()) {
        // OnCheckEvent ends by refreshing the entries, so returning here avoids doing that twice.
        OnCheckEvent();
        return;
    }
    OnSetupEventBtns();
}

void EventWelcomeScript::OnSetupEventBtns() {
    // Offline, the entries keep their last state and only the notice appears; the next refresh
    // while online hides it again.
    if (!Online()) {
        for (const auto& panel : networkError) SetActive(panel, true);
        return;
    }
    for (const auto& panel : networkError) SetActive(panel, false);
    const TimeOnlineManagerEvent* clock = Clock();
    if (!clock) return;
    for (int i = 0; i < clock->EventCount(); ++i) {
        const std::string key = clock->KeyAt(i);
        // The first matching test decides. An event still counting down is shown locked and one
        // now running is shown with its launch state; both also bring up the side button. An event
        // that is switched on but neither counting down nor running is locked without the button,
        // and the rest are shown as coming soon.
        if (clock->IsStarting(i)) {
            OnSetbuttonStatus(true, false, key);
            OnOpenBtnEvent();
        } else if (clock->IsEnding(i)) {
            OnSetbuttonStatus(false, true, key);
            OnOpenBtnEvent();
        } else if (clock->IsSwitchedOn(i)) {
            OnSetbuttonStatus(true, false, key);
        } else {
            OnEventCominigSoon(key, false);
        }
    }
}

void EventWelcomeScript::OnSetbuttonStatus(bool status_Locked, bool status_Launch, const std::string& nameEvent) {
    screenEventBtns.SetStatus(status_Locked, status_Launch, nameEvent);
}

void EventWelcomeScript::OnEventCominigSoon(const std::string& nameEvent, bool isStarted) {
    screenEventBtns.ComingSoon(nameEvent, isStarted);
}

// Takes the icon from the upcoming event, whichever entry caused the call. An active key that is
// not among the known ones falls back to position 0, the first icon.
void EventWelcomeScript::OnOpenBtnEvent() {
    const TimeOnlineManagerEvent* clock = Clock();
    if (!clock || !clock->HasUpcomingEvent()) return;
    const size_t index = static_cast<size_t>(events::IndexOfKey(clock->eventNameActive).value_or(0));
    for (const SideButtonCopy& copy : eventBtn) {
        if (engine::Image* icon = copy.icon.Get()) icon->SetSprite(eventIconBtn[index]);
    }
    ShowSideButton(true);
}

void EventWelcomeScript::OnOpenEventPopup() {
    const TimeOnlineManagerEvent* clock = Clock();
    const std::optional<size_t> u = clock ? UpcomingIndex(*clock) : std::nullopt;
    if (!u) return;
    for (const WelcomeCopy& copy : WelcomeScreenEvent) {
        SetText(copy.message, EventMessage[*u]);
        if (engine::Image* icon = copy.icon.Get()) icon->SetSprite(eventIcon[*u]);
        SetActive(copy.root, true);
    }
}

void EventWelcomeScript::Update() {
    const TimeOnlineManagerEvent* clock = Clock();
    // Until the clock has loaded, the labels keep the text they already have.
    if (!clock || !clock->isLoaded) return;
    const int u = clock->UpcomingEvent;
    std::string side;
    std::string welcome;
    if (clock->IsStarting(u)) {
        side = "Next Event\n" + clock->TimerText(u);
        welcome = "Start In\n" + clock->TimerText(u);
    } else {
        welcome = "GO TO\nEVENT!";
        // The side button tells a running event from an ended one, while the welcome label reads
        // the same for both.
        side = clock->IsEnding(u) ? "Enter NOW!" : "Event Ended";
    }
    for (const SideButtonCopy& copy : eventBtn) SetText(copy.label, side);
    for (const WelcomeCopy& copy : WelcomeScreenEvent) SetText(copy.label, welcome);
    screenEventBtns.WriteCountdowns(*clock);
}

// Before the start a tap opens the welcome popup, during the event it enters the scene, and after
// the end it does nothing.
void EventWelcomeScript::OnTappedSideBtnEvent() {
    const TimeOnlineManagerEvent* clock = Clock();
    if (!clock) return;
    if (clock->IsStarting(clock->UpcomingEvent)) OnOpenEventPopup();
    else if (clock->IsEnding(clock->UpcomingEvent)) OnGoToEventScene();
}

void EventWelcomeScript::OnGoToEventScene() {
    const TimeOnlineManagerEvent* clock = Clock();
    if (!clock) return;
    // When the upcoming key has no scene of its own, NameEvenScene keeps its earlier value: the
    // last scene entered or, at first, "JapanEvent".
    if (const auto scene = events::SceneOfKey(clock->KeyAt(clock->UpcomingEvent))) NameEvenScene = std::string(*scene);
    Enter(NameEvenScene, clock->eventNameActiveCode);
}

void EventWelcomeScript::OnGoToEventScene(const std::string& key) {
    const TimeOnlineManagerEvent* clock = Clock();
    const std::optional<std::string_view> scene = events::SceneOfKey(key);
    if (!clock || !scene) return;
    for (int i = 0; i < clock->EventCount(); ++i) {
        if (clock->KeyAt(i) != key) continue;
        NameEvenScene = std::string(*scene);
        // The code is taken at the position of the requested key, so the entry is saved for that
        // event even when another one is upcoming.
        Enter(NameEvenScene, clock->EventNameCode[static_cast<size_t>(i)]);
        return;
    }
    engine::Log::Warning("events: " + key + " is not in the schedule; not entered");
}

// The entry is saved before the scene change is requested, under a key that ends in the dated
// event code. Two runs of one event on different dates therefore have separate records, each
// holding the scene's name.
void EventWelcomeScript::Enter(const std::string& scene, const std::string& code) {
    GetStore().Save(std::string(save_keys::HasEnterEvent_) + code, scene);
    GetBus().Send(messages::OnStartChangeScene, engine::Payload(scene));
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("Business:Launch:" + scene));
}

void EventWelcomeScript::OnGoEvent() {
    ShowSideButton(false);
    OnCloseEvent();
    engine::SceneObject* object = FindObject(object_paths::BusinessManager);
    if (!object) return;
    if (auto* rooms = gameObject().GetComponent<BusinessManagerScriptNew>()) {
        rooms->OnOpenBusinessPopup();
        rooms->OnChangePanel(1);
    }
}

void EventWelcomeScript::OnCloseEvent() {
    for (const WelcomeCopy& copy : WelcomeScreenEvent) SetActive(copy.root, false);
    const TimeOnlineManagerEvent* clock = Clock();
    // Once the greeting for the active event is recorded, closing the popup leaves the side button
    // as it is; without a clock or that record the button is hidden.
    if (!clock || !GetStore().Exists(clock->eventNameActive)) ShowSideButton(false);
}

void EventWelcomeScript::OnCloseEventBtn() { ShowSideButton(false); }

void EventWelcomeScript::OnCloseNetWorkError() {
    for (const auto& panel : networkError) SetActive(panel, false);
}

void EventWelcomeScript::ShowSideButton(bool shown) {
    for (const SideButtonCopy& copy : eventBtn) SetActive(copy.root, shown);
}

}  // namespace game
