/*
 * Runs the popup where two rooms, Las Vegas and Chicago, are bought, count down to their opening
 * and can then be entered, beside a third card that leads home. OnEnable rebuilds the state from
 * the save, then CalculateOffline takes off the time spent away. For each room, existFile means
 * bought, timerLaunch counting and roomTimer the seconds left; ShowCard turns a card's state into
 * visible parts in each popup copy. A countdown can end in Update, CalculateOffline or
 * OnReduceTimeLaunch, and all three paths reach OnSuccessOpenRoom. Remaining time is saved
 * together with a time stamp.
 */
#include "game/worlds/business_manager_script_new.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/countdown_text.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/common/time_stamp.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_manager_script.h"

namespace game {
namespace {

constexpr int32_t kClick = 1;
constexpr int32_t kRefused = 2;
constexpr float kSetupAdsDelay = 0.3f;
constexpr const char* kLasVegasSuffix = "_LasVegas";
constexpr int32_t kGateCount = 5;
// Tutorial flags after which the event side button may show.
constexpr size_t kEventTutorialFlags[] = {9, 10, 11};

// Both report tables are indexed by room, in the order of RoomKey.
constexpr const char* kPurchaseReport[] = {"Purchase_Empire_Las_Vegas", "Purchase_Empire_Chicago"};
constexpr const char* kCutReport[] = {"Open_Empire_LasVegas", "Open_Empire_Chicago"};

template <class T>
void SetActiveOf(const engine::Handle<T>& part, bool active) {
    if (T* p = part.Get()) p->gameObject().SetActive(active);
}

// The text is written even when the label is being hidden, so an old price or countdown cannot
// reappear when it is next shown.
void SetLabel(const engine::Handle<engine::Text>& text, bool shown, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
        t->gameObject().SetActive(shown);
    }
}

}  // namespace

// Room 0 is Las Vegas and any other index is Chicago. Cards 0 and 1 share their numbers with the
// rooms; card 2 has no room, so it must not be passed here.
std::string_view BusinessManagerScriptNew::RoomKey(size_t room) { return room == 0 ? save_keys::OpenLasVegas : save_keys::OpenChicago; }

std::string_view BusinessManagerScriptNew::StampKey(size_t room) {
    return room == 0 ? save_keys::OpenLasVegasStamp : save_keys::OpenChicagoStamp;
}

// An index without a scene gives an empty view, which OnGotoScene uses as its sign to stop.
std::string_view BusinessManagerScriptNew::SceneOf(size_t card) {
    switch (card) {
        case 0: return scene_names::LasVegas;
        case 1: return scene_names::Chicago;
        case 2: return scene_names::MainScene;
        default: return {};
    }
}

// The order matters. The flags are cleared first because LoadRooms only sets those of saved rooms;
// the cards are then drawn from what it loaded. SetupCopies decides m_watchAttached before
// AttachButtons reads it. CalculateOffline comes last, since it needs the loaded countdowns and
// may redraw a card as open.
void BusinessManagerScriptNew::OnEnable() {
    timerLaunch = {};
    existFile = {};
    // The prices and opening times are home's; elsewhere only the saved countdowns count.
    if (!InMainScene()) {
        roomAmount = {};
        roomTimer = {};
    }
    LoadRooms();
    SetupCards();
    HideCardsByScene();
    SetupCopies();
    AttachButtons();
    Listen(messages::OnReduceTimeLaunch, &BusinessManagerScriptNew::OnReduceTimeLaunch);
    Listen(messages::OnSetupAdsBtn, &BusinessManagerScriptNew::OnSetupAdsBtn);
    Listen(messages::OnAdUpdate, &BusinessManagerScriptNew::OnAdUpdate);
    CalculateOffline();
}

void BusinessManagerScriptNew::OnDisable() {
    // Leaving the scene keeps the time played here: the next scene catches up from this stamp.
    SaveRunningRooms();
}

// The two halves belong together: pausing stamps each running room, and resuming subtracts the
// time since that stamp.
void BusinessManagerScriptNew::OnApplicationPause(bool paused) {
    if (paused) {
        SaveRunningRooms();
        return;
    }
    CalculateOffline();
}

void BusinessManagerScriptNew::OnApplicationQuit() { SaveRunningRooms(); }

void BusinessManagerScriptNew::LoadRooms() {
    engine::SaveStore& store = GetStore();
    for (size_t r = 0; r < kRooms; ++r) {
        const std::string key(RoomKey(r));
        // An unbought room keeps what roomTimer already holds: the scene's opening time at home, 0
        // elsewhere.
        if (!store.Exists(key)) continue;
        existFile[r] = true;
        const float saved = store.Load(key, 0.0f);
        // A saved 3600 resumes counting from 3600; a saved 0 or less means the room is already
        // open, and its timer becomes 0.
        timerLaunch[r] = saved > 0.0f;
        roomTimer[r] = saved > 0.0f ? saved : 0.0f;
    }
}

void BusinessManagerScriptNew::SetupCards() {
    const auto roomState = [this](size_t r) {
        // The timer alone cannot tell open from unbought, because away from home an unbought room
        // also stands at 0. That is why existFile is tested as well.
        if (existFile[r] && !timerLaunch[r] && roomTimer[r] <= 0.0f) return CardState::Open;
        if (existFile[r] && timerLaunch[r] && roomTimer[r] > 0.0f) return CardState::Opening;
        return CardState::Locked;
    };
    m_states[0] = roomState(0);
    // Chicago depends on Las Vegas: until that room is bought and open, its card is not available.
    // After that, an unbought Chicago must still pass the generator check to become Locked, that
    // is, buyable, while a bought one skips the check.
    if (existFile[0] && roomTimer[0] <= 0.0f) {
        m_states[1] = roomState(1);
        if (m_states[1] == CardState::Locked && !existFile[1] && !OnCheck2ndRoomGenerator()) m_states[1] = CardState::NotAvailble;
    } else {
        m_states[1] = CardState::NotAvailble;
    }
    m_states[2] = CardState::Home;
    for (size_t card = 0; card < kCards; ++card) ShowCard(card, m_states[card]);
}

// Changes only the parts named under each state and leaves the rest as they were. A new state must
// therefore set every part that an earlier state may have left showing.
void BusinessManagerScriptNew::ShowCard(size_t card, CardState state) {
    const MoneyManager* wallet = moneyManager.Get();
    for (PopupCopy& copy : copies) {
        RoomCard& c = copy.rooms[card];
        SetActive(c.notAvailable, state == CardState::NotAvailble);
        switch (state) {
            case CardState::Home:
                SetLabel(c.label, false, "");
                SetActiveOf(c.unlockBtn, false);
                break;
            case CardState::Open:
                SetLabel(c.label, false, "");
                SetActiveOf(c.goBtn, true);
                SetActiveOf(c.unlockBtn, false);
                break;
            case CardState::Opening:
                SetLabel(c.label, true, "");
                SetActiveOf(c.unlockBtn, true);
                SetText(c.unlockLabel, "Opening");
                SetActiveOf(c.goBtn, false);
                break;
            case CardState::Locked:
                // The room arrays can be indexed by card here because card 2 is given the Home
                // state and so does not reach this branch. Without a wallet to format the price,
                // the label is empty.
                SetLabel(c.label, true, wallet ? wallet->GetStringForValue(roomAmount[card]) : "");
                SetActiveOf(c.unlockBtn, true);
                SetText(c.unlockLabel, "Unlock");
                SetActiveOf(c.goBtn, false);
                break;
            case CardState::NotAvailble: SetActiveOf(c.goBtn, false); break;
        }
    }
}

// Hides the current scene's own card and, away from home, those of unbought rooms. The second part
// matters because OnEnable has set their price and opening time to 0 there, so they must not be
// offered for sale. Needs existFile from LoadRooms. It only hides: the root of a card that may
// show is left untouched.
void BusinessManagerScriptNew::HideCardsByScene() {
    const std::string scene = SceneName();
    std::array<bool, kCards> shown{true, true, true};
    if (scene == scene_names::LasVegas) {
        shown = {false, existFile[1], true};
    } else if (scene == scene_names::Chicago) {
        shown = {existFile[0], false, true};
    } else if (scene == scene_names::MainScene) {
        shown = {true, true, false};
    } else {
        shown = {existFile[0], existFile[1], true};
    }
    for (PopupCopy& copy : copies) {
        for (size_t card = 0; card < kCards; ++card) {
            if (!shown[card]) SetActive(copy.rooms[card].root, false);
        }
    }
}

void BusinessManagerScriptNew::SetupCopies() {
    m_watchAttached = InMainScene();
    for (PopupCopy& copy : copies) {
        SetColor(copy.businessTabImage, selectedTab);
        SetColor(copy.eventsTabImage, otherTab);
        SetActive(copy.businessPanel, true);
        SetActive(copy.EvenPanel, false);
        if (!m_watchAttached) SetActiveOf(copy.watchBtn, false);
    }
    // The popup starts closed on every enable, whatever was visible before; OnOpenBusinessPopup
    // shows it.
    ShowCopies(false);
}

void BusinessManagerScriptNew::AttachButtons() {
    // The listeners hold a handle instead of this, so a click that comes after the component is
    // gone does nothing.
    const auto self = GetHandle<BusinessManagerScriptNew>();
    const auto bind = [self](const auto& button, auto action) {
        if (engine::Button* b = button.Get()) {
            // Enabled again after travel back: one listener each, not one per visit.
            b->onClick().RemoveAllListeners();
            b->onClick().AddListener([self, action] {
                if (BusinessManagerScriptNew* m = self.Get()) action(*m);
            });
        }
    };
    for (PopupCopy& copy : copies) {
        bind(copy.businessTab, [](BusinessManagerScriptNew& m) { m.OnChangePanel(0); });
        bind(copy.eventsTab, [](BusinessManagerScriptNew& m) { m.OnChangePanel(1); });
        for (int32_t q = 0; q < static_cast<int32_t>(kCards); ++q) {
            // q is captured by value, so each button keeps its own card number after the loop has
            // moved on.
            bind(copy.rooms[static_cast<size_t>(q)].goBtn, [q](BusinessManagerScriptNew& m) { m.OnGotoScene(q); });
            bind(copy.rooms[static_cast<size_t>(q)].unlockBtn, [q](BusinessManagerScriptNew& m) { m.OnUnlockRoom(q); });
        }
        bind(copy.closeBtn, [](BusinessManagerScriptNew& m) { m.OnCloseusinessPopup(); });
        if (m_watchAttached) bind(copy.watchBtn, [](BusinessManagerScriptNew& m) { m.OnWatchAds(); });
    }
}

void BusinessManagerScriptNew::Update() {
    const float dt = GetTime().deltaTime();
    for (size_t r = 0; r < kRooms; ++r) {
        if (!timerLaunch[r]) continue;
        // The new value stays in memory; writing it every frame is not needed, because
        // SaveRunningRooms stores it on disable, pause and quit.
        roomTimer[r] -= dt;
        if (roomTimer[r] <= 0.0f) {
            OpenAtZero(r);
        } else {
            ShowCountdown(r);
        }
    }
}

void BusinessManagerScriptNew::CalculateOffline() {
    engine::SaveStore& store = GetStore();
    for (size_t r = 0; r < kRooms; ++r) {
        if (!timerLaunch[r]) continue;
        // Measured from the room's own stamp; without one (or one that does not read) nothing
        // is taken off.
        const std::string stampKey(StampKey(r));
        std::optional<double> away;
        if (store.Exists(stampKey)) away = TimeStamp::SecondsSince(store.Load(stampKey, std::string()), GetDevice().clock());
        const double seconds = away.value_or(0.0);
        // With 3600 seconds left, 4000 away opens the room, while 600 away leaves 3000. An exact
        // match leaves 0 with the timer still running, and the next Update opens it.
        if (seconds > static_cast<double>(roomTimer[r])) {
            OpenAtZero(r);
            continue;
        }
        roomTimer[r] = static_cast<float>(static_cast<double>(roomTimer[r]) - seconds);
        // Saving also renews the stamp. Otherwise the same absence would be taken off again at the
        // next resume.
        SaveRoom(r);
        ShowCountdown(r);
    }
}

// The zero is saved before the room is shown as open, so a reload finds it open as well.
void BusinessManagerScriptNew::OpenAtZero(size_t room) {
    timerLaunch[room] = false;
    roomTimer[room] = 0.0f;
    SaveRoom(room);
    OnSuccessOpenRoom(room);
}

// Time left and stamp are written as a pair, because CalculateOffline subtracts the time since the
// stamp from the time left. Saving one without the other would count some time twice or not at
// all.
void BusinessManagerScriptNew::SaveRoom(size_t room) {
    engine::SaveStore& store = GetStore();
    store.Save(std::string(RoomKey(room)), roomTimer[room]);
    store.Save(std::string(StampKey(room)), TimeStamp::Now(GetDevice().clock()));
}

void BusinessManagerScriptNew::SaveRunningRooms() {
    for (size_t r = 0; r < kRooms; ++r) {
        // Open and unbought rooms are skipped. Writing a key for an unbought room would mark it as
        // bought at the next LoadRooms.
        if (timerLaunch[r]) SaveRoom(r);
    }
}

void BusinessManagerScriptNew::ShowCountdown(size_t room) {
    const std::string text = CountdownText::TotalHours(roomTimer[room]);
    for (PopupCopy& copy : copies) SetLabel(copy.rooms[room].label, true, text);
}

void BusinessManagerScriptNew::OnSuccessOpenRoom(size_t room) {
    m_states[room] = CardState::Open;
    ShowCard(room, CardState::Open);
    // Comes back to OnSetupAdsBtn below, which hides the watch button unless the other room is
    // still counting.
    GetBus().Send(messages::OnSetupAdsBtn, engine::Payload(0), kSetupAdsDelay);
}

void BusinessManagerScriptNew::ShowOpeningView(size_t room) {
    m_states[room] = CardState::Opening;
    ShowCard(room, CardState::Opening);
}

// True once Las Vegas is open and at least five generators of nameGen have a saved level above 0
// there. It reads the save, not the room fields, and stops at the fifth match; four owned
// generators are not enough.
bool BusinessManagerScriptNew::OnCheck2ndRoomGenerator() const {
    const engine::SaveStore& store = GetStore();
    const std::string key(save_keys::OpenLasVegas);
    if (!store.Exists(key) || store.Load(key, 0.0f) > 0.0f) return false;
    int32_t owned = 0;
    for (const std::string& code : nameGen) {
        const std::string level = save_keys::GeneratorEntry(code + kLasVegasSuffix, save_keys::tags::Level);
        if (store.Exists(level) && store.Load(level, int32_t{0}) > 0 && ++owned >= kGateCount) return true;
    }
    return false;
}

void BusinessManagerScriptNew::OnUnlockRoom(int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(kRooms)) {
        // Card 2 is home and has no price.
        engine::Log::Warning("Empire: no room " + std::to_string(n) + " to buy");
        return;
    }
    const size_t room = static_cast<size_t>(n);
    engine::MessageBus& bus = GetBus();
    const MoneyManager* wallet = moneyManager.Get();
    const double cash = wallet ? wallet->totalMoney : 0.0;
    // Cash equal to the price is enough, and a NaN result is refused. A missing wallet counts as 0
    // cash. existFile blocks paying twice for the same room, whether it is open or still opening.
    if (!(cash - roomAmount[room] >= 0.0) || existFile[room]) {
        bus.Send(messages::PopButton, engine::Payload(kRefused));
        return;
    }
    bus.Send(messages::PopButton, engine::Payload(kClick));
    bus.Send(messages::OnDicrementMoney, engine::Payload(roomAmount[room]));
    timerLaunch[room] = true;
    existFile[room] = true;
    // roomTimer still holds the full opening time here, so key and stamp record the purchase from
    // its first second.
    SaveRoom(room);
    bus.Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"Empire", kPurchaseReport[room]}));
    bus.Send(messages::OnSetupAdsBtn, engine::Payload(0), kSetupAdsDelay);
    ShowOpeningView(room);
}

// Takes the same number of seconds off every running room. A cut of 3600 leaves 3600 of 7200, but
// turns 1800 into -1800, which is set to 0 before saving, and the room opens.
void BusinessManagerScriptNew::OnReduceTimeLaunch(float seconds) {
    engine::SaveStore& store = GetStore();
    for (size_t r = 0; r < kRooms; ++r) {
        if (!timerLaunch[r]) continue;
        roomTimer[r] -= seconds;
        if (roomTimer[r] <= 0.0f) {
            roomTimer[r] = 0.0f;
            timerLaunch[r] = false;
            OnSuccessOpenRoom(r);
        } else {
            ShowCountdown(r);
        }
        if (store.Exists(std::string(RoomKey(r)))) {
            SaveRoom(r);
            // Sent for each cut, whether or not it opened the room.
            GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"Empire", kCutReport[r]}));
        }
    }
}

bool BusinessManagerScriptNew::SomeRoomCountsDown() const {
    for (size_t r = 0; r < kRooms; ++r) {
        if (timerLaunch[r] && roomTimer[r] > 0.0f) return true;
    }
    return false;
}

// A missing key means that no count has been stored yet, and this is treated as ads left; a saved
// 0 or less ends the offer.
bool BusinessManagerScriptNew::LaunchAdsLeft() const {
    const engine::SaveStore& store = GetStore();
    const std::string key(save_keys::LaunchTimeAds);
    return !store.Exists(key) || store.Load(key, int32_t{0}) > 0;
}

// The watch button is offered only while a room is counting down and launch ads are left. Both the
// bus message and OnAdUpdate come through here, so the button follows changes in either.
void BusinessManagerScriptNew::OnSetupAdsBtn() {
    if (SomeRoomCountsDown() && LaunchAdsLeft()) {
        OnCheckForAds();
    } else {
        HideWatchButton();
    }
}

void BusinessManagerScriptNew::OnAdUpdate() { OnSetupAdsBtn(); }

// Sets the button directly from the given status, without asking LaunchAdsLeft as OnSetupAdsBtn
// does.
void BusinessManagerScriptNew::OnWatchBtnStatus(int32_t Status) {
    if (Status != 0) {
        OnCheckForAds();
    } else {
        HideWatchButton();
    }
}

void BusinessManagerScriptNew::OnCheckForAds() {
    // The watch button is home's only.
    if (!m_watchAttached) return;
    // Repeated here because OnWatchBtnStatus arrives without checking for a countdown. Returning
    // leaves the button as it was.
    if (!timerLaunch[0] && !timerLaunch[1]) return;
    const AdManagerScript* ads = adManager.Get();
    // Without an ad the button still appears, but it cannot be pressed and its label says why. A
    // missing ad manager counts as no ad.
    const bool available = ads && ads->ifHasAdsAvailable;
    for (PopupCopy& copy : copies) {
        if (engine::Button* b = copy.watchBtn.Get()) {
            b->gameObject().SetActive(true);
            b->SetInteractable(available);
        }
        SetText(copy.watchLabel, available ? "Watch & Launch" : "No Ads Availble");
    }
}

void BusinessManagerScriptNew::HideWatchButton() {
    for (PopupCopy& copy : copies) SetActiveOf(copy.watchBtn, false);
}

// Takes no time off itself; a cut reaches this class through OnReduceTimeLaunch.
void BusinessManagerScriptNew::OnWatchAds() {
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnWatchAdsFastLaunch"));
    GetBus().Send(messages::OnShowWatchLauch, engine::Payload(0));
}

// 0 selects the business panel and any other number the events panel. Panels and tab colours
// change together in all copies, so a copy shown later has the same tab selected.
void BusinessManagerScriptNew::OnChangePanel(int32_t n) {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    const bool events = n != 0;
    for (PopupCopy& copy : copies) {
        SetActive(copy.businessPanel, !events);
        SetActive(copy.EvenPanel, events);
        SetColor(copy.businessTabImage, events ? otherTab : selectedTab);
        SetColor(copy.eventsTabImage, events ? selectedTab : otherTab);
    }
}

void BusinessManagerScriptNew::OnGotoScene(int32_t n) {
    // The sign is tested before the cast, since a negative number would turn into a huge index.
    const std::string_view scene = n >= 0 ? SceneOf(static_cast<size_t>(n)) : std::string_view{};
    if (scene.empty()) {
        // An empty name would strand the player in the loading scene.
        engine::Log::Warning("Empire: no scene for card " + std::to_string(n));
        return;
    }
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("Tap:GotoRoom:" + std::string(scene)));
    GetBus().Send(messages::OnStartChangeScene, engine::Payload(std::string(scene)));
}

void BusinessManagerScriptNew::OnOpenBusinessPopup() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("Tap:Business_OpenPopup"));
    ShowCopies(true);
}

void BusinessManagerScriptNew::OnCloseusinessPopup() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    ShowCopies(false);
    // Without a callback there is nothing to open, so the save is not read at all.
    if (!OnOpenBtnEvent) return;
    const engine::SaveStore& store = GetStore();
    const std::string key(save_keys::TotalTutorial);
    if (!store.Exists(key)) return;
    const std::vector<bool> flags = store.Load(key, std::vector<bool>{});
    for (size_t flag : kEventTutorialFlags) {
        // One finished step of the three is enough, and the return keeps the callback to a single
        // call per close. The size test covers a shorter saved list: with 10 flags only step 9 can
        // count.
        if (flag < flags.size() && flags[flag]) {
            OnOpenBtnEvent();
            return;
        }
    }
}

void BusinessManagerScriptNew::ShowCopies(bool shown) {
    for (const auto& copy : MissionControl) SetActive(copy, shown);
}

bool BusinessManagerScriptNew::InMainScene() const { return SceneName() == scene_names::MainScene; }

std::string BusinessManagerScriptNew::SceneName() const {
    const engine::Scene* scene = gameObject().scene();
    // With no scene the name is empty, so InMainScene is false and the rules for being away from
    // home apply.
    return scene ? scene->name() : std::string();
}

}  // namespace game
