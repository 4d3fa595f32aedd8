/*
 * Sells two businesses for cash, counts each one down to its opening and switches the captions and
 * buttons in every screen copy. A saved key marks a business as bought: above 0 it is still
 * opening, at 0 it is open. Start reads those keys back; OpenBusiness writes one and sets
 * timerLaunch, which makes Update count down and finally call ShowOpenView. The wallet supplies
 * both the cash to compare with the price and the world name that lets the clock run.
 */
#include "game/worlds/business_manager_script.h"

#include <cmath>

#include "engine/core/log.h"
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

namespace game {
namespace {

constexpr int32_t kClick = 1;
constexpr int32_t kRefused = 2;
constexpr float kLaunchPopupDelay = 0.3f;
// Indexed by business number, so the order must match KeyOf: 0 is the resort, 1 the old school.
constexpr std::array<std::string_view, BusinessManagerScript::kBusinesses> kReports{"OpenResort", "OpenOldSchool"};

void SetTexts(const std::vector<engine::Handle<engine::Text>>& texts, const std::string& value) {
    for (const auto& text : texts) SetText(text, value);
}

void SetAllActive(const std::vector<engine::Handle<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) SetActive(object, active);
}

}  // namespace

// Here and in the pickers below, index 0 is the resort and every other index falls to the old
// school, with no range check. Raising kBusinesses alone would make a third business share the
// second one's keys, texts and buttons.
std::string_view BusinessManagerScript::KeyOf(size_t business) { return business == 0 ? save_keys::OpenResort : save_keys::OpenOldSchool; }

std::string_view BusinessManagerScript::TimeKeyOf(size_t business) {
    return business == 0 ? save_keys::OpenResort_Time : save_keys::OpenOldSchool_Time;
}

std::vector<engine::Handle<engine::Text>>& BusinessManagerScript::FirstLine(size_t business) {
    return business == 0 ? Resort_Message_1 : OldSchool_Message_1;
}

std::vector<engine::Handle<engine::Text>>& BusinessManagerScript::SecondLine(size_t business) {
    return business == 0 ? Resort_Message_2_Time : OldSchool_Message_2_Time;
}

std::vector<engine::Handle<engine::SceneObject>>& BusinessManagerScript::LaunchButtons(size_t business) {
    return business == 0 ? launchBtnResort : launchBtnOldSchool;
}

std::vector<engine::Handle<engine::SceneObject>>& BusinessManagerScript::UnlockButtons(size_t business) {
    return business == 0 ? UnlockBtnResort : UnlockBtnOldSchool;
}

void BusinessManagerScript::Start() {
    ShowTabs(true);
    LoadBought();
}

// The saved keys are the purchase: without this a reload would offer a bought business again
// and charge for it, its full seconds overwriting an opening one.
void BusinessManagerScript::LoadBought() {
    const engine::SaveStore& store = GetStore();
    for (size_t b = 0; b < kBusinesses; ++b) {
        const std::string key(KeyOf(b));
        if (!store.Exists(key)) continue;
        const float left = store.Load(key, 0.0f);
        if (left <= 0.0f) {
            timerLaunch[b] = false;
            // Not announced, so loading an open business neither rewrites its keys nor raises the
            // launch popup again.
            ShowOpenView(b, false);
        } else {
            // The saved value replaces the scene's opening time, and Update carries on from it.
            TimeBusinessUnlock[b] = left;
            timerLaunch[b] = true;
            ShowOpeningView(b);
        }
    }
}

void BusinessManagerScript::ShowTabs(bool missionControl) {
    SetAllActive(MissionControl, missionControl);
    SetAllActive(EventsObject, !missionControl);
}

void BusinessManagerScript::OnOpenMissionControl() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    ShowTabs(true);
}

void BusinessManagerScript::OnOpenEvents() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    ShowTabs(false);
}

void BusinessManagerScript::OpenBusiness(int32_t BusinessNum) {
    if (BusinessNum < 0 || BusinessNum >= static_cast<int32_t>(kBusinesses)) {
        engine::Log::Warning("old business screen: no business " + std::to_string(BusinessNum));
        return;
    }
    const auto b = static_cast<size_t>(BusinessNum);
    const MoneyManager* wallet = MoneyManagerObj.Get();
    const std::string key(KeyOf(b));
    // Tested before the price, so a business already bought is refused however much cash there is.
    if (GetStore().Exists(key)) {
        GetBus().Send(messages::PopButton, engine::Payload(kRefused));
        return;
    }
    // The negated >= also refuses a NaN amount; cash equal to the price is enough. Without a
    // wallet nothing can be bought.
    if (!wallet || !(wallet->totalMoney >= AmountBusiness[b])) {
        GetBus().Send(messages::PopButton, engine::Payload(kRefused));
        return;
    }
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    GetBus().Send(messages::OnDicrementMoney, engine::Payload(AmountBusiness[b]));
    ShowOpeningView(b);
    // Saved at the moment of purchase, because the key's presence is what blocks a second one and
    // what LoadBought looks for.
    GetStore().Save(key, TimeBusinessUnlock[b]);
    timerLaunch[b] = true;
    GetBus().Send(messages::OnSendAnalytics_Orvask, engine::Payload(std::vector<std::string>{"Business", std::string(kReports[b])}));
    GetBus().Send(messages::OnShowWatchLauch, engine::Payload(0), kLaunchPopupDelay);
}

// Serves both a new purchase and a reloaded countdown. The unlock buttons stay visible to carry
// the caption, while the launch buttons wait for ShowOpenView.
void BusinessManagerScript::ShowOpeningView(size_t business) {
    SetAllActive(LaunchButtons(business), false);
    for (const auto& button : UnlockButtons(business)) {
        SetActive(button, true);
        if (engine::SceneObject* b = button.Get()) SetText(b->Find("Text"), "OPENING");
    }
}

void BusinessManagerScript::ShowOpenView(size_t business, bool announce) {
    SetAllActive(LaunchButtons(business), true);
    SetTexts(FirstLine(business), "OPEN FOR");
    // During the countdown Update writes the time into this second line, so it has to be
    // overwritten here.
    SetTexts(SecondLine(business), "BUSINESS");
    SetAllActive(UnlockButtons(business), false);
    if (!announce) return;
    // The 0 under the main key sends the next LoadBought into its open branch.
    GetStore().Save(std::string(KeyOf(business)), 0.0f);
    GetStore().Save(std::string(TimeKeyOf(business)), 0.0f);
    GetBus().Send(messages::OnShowWatchLauch, engine::Payload(0), kLaunchPopupDelay);
}

void BusinessManagerScript::Update() {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    // Without a wallet, or in another world, both countdowns stand still at their current value.
    if (!wallet || wallet->worldName != scene_names::Raverid) return;
    const float dt = GetTime().deltaTime();
    for (size_t b = 0; b < kBusinesses; ++b) {
        if (!timerLaunch[b]) continue;
        TimeBusinessUnlock[b] -= dt;
        // Strictly below 0: a timer at exactly 0 is drawn once more and opens on the next frame
        // that takes time off. With 0.01 left, a frame of 0.016 gives -0.006, which is set to 0
        // and opens the business.
        if (TimeBusinessUnlock[b] < 0.0f) {
            timerLaunch[b] = false;
            TimeBusinessUnlock[b] = 0.0f;
            GetStore().Save(std::string(KeyOf(b)), 0.0f);
            ShowOpenView(b, true);
        } else {
            SetTexts(SecondLine(b), CountdownText::TotalHours(TimeBusinessUnlock[b]));
        }
    }
}

// Opens nothing by itself. A running countdown set to 0 drops below 0 in the next Update that
// takes time off, and opens there.
void BusinessManagerScript::OnTestTime_Resort() { TimeBusinessUnlock[0] = 0.0f; }

void BusinessManagerScript::OnTestTime_OldSchool() { TimeBusinessUnlock[1] = 0.0f; }

void BusinessManagerScript::OnCalculateTimeDuringOffline() {
    const engine::SaveStore& store = GetStore();
    const std::string key(save_keys::sysString);
    if (!store.Exists(key)) return;
    const std::optional<double> away = TimeStamp::SecondsSince(store.Load(key, std::string()), GetDevice().clock());
    // With no usable time difference the countdowns stay as they are.
    if (!away) return;
    // Whole seconds, halves to the even one.
    const auto seconds = static_cast<float>(std::nearbyint(*away));
    for (size_t b = 0; b < kBusinesses; ++b) {
        if (!timerLaunch[b]) continue;
        // With 100 seconds left, 130 away gives -30 and opens the business, while 40 away leaves
        // 60 for Update to count. Unlike in Update, exactly 0 opens at once.
        TimeBusinessUnlock[b] -= seconds;
        if (TimeBusinessUnlock[b] <= 0.0f) {
            timerLaunch[b] = false;
            ShowOpenView(b, true);
        }
    }
}

void BusinessManagerScript::OnSetUpNotification(const std::string& messageString, const std::string& timeEnd) {
    GetBus().Send(messages::OnSetupNotificationBusiness, engine::Payload(std::vector<std::string>{messageString, timeEnd}));
}

}  // namespace game
