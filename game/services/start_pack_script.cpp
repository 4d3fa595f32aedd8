/*
 * Runs a timed offer whose state lives in three kinds of save keys: offer opened, pack done in a
 * world, and seconds left in a world. OnEnable picks the state from them, and Update counts down
 * and is the single place where the offer ends. Leaving the app saves the seconds left and
 * schedules a reminder; coming back subtracts the time away. startEventTime is the switch for all
 * of this: while it is false, neither the countdown nor the saving on leaving runs.
 */
#include "game/services/start_pack_script.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/common/countdown_text.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/time_stamp.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/economy/timer_singleton.h"
#include "game/services/iap_script.h"
#include "game/services/weekend_deals_handler.h"
#include "game/shell/tutorial_manager.h"

namespace game {
namespace {

// Has no world suffix, so once it is set, a world whose pack is not done yet opens the offer on
// enable.
constexpr const char* kShowStarterPackFirstTime = "ShowStarterPackFirstTime";
constexpr const char* kDoneStarterPack = "DoneStarterPack";            // + world, no "_"
constexpr const char* kDoneStarterPackTime = "DoneStarterPackTime_1";  // + world
constexpr std::string_view kOnStartStarterPackButton = "OnStartStarterPackButton";
constexpr const char* kReminder =
    "Hey champ! Your starter pack will be over soon. Grab them now and get 1 billion, 100 Gold and x3 multiplier! Spend it soon "
    "to get it working for YOU!";
constexpr double kPackCash = 1000000000.0;
constexpr float kExplorationDelay = 0.5f;
constexpr float kPriceLabelPeriod = 2.0f;
constexpr float kReminderMargin = 1800.0f;
// The list must hold 14 entries before index 13 may be read.
constexpr size_t kTutorialSteps = 14;
constexpr size_t kUpgradeStep = 12;
constexpr size_t kUpgradeBuyStep = 13;
constexpr int32_t kFirstPackProduct = 7;

}  // namespace

std::string StartPackScript::World() const {
    // Without a wallet the name is empty, and the keys that depend on the world lose their suffix.
    const MoneyManager* wallet = mainMoney.Get();
    return wallet ? wallet->worldName : std::string();
}

void StartPackScript::ShowButtons(bool shown) {
    for (const SideButton& button : starterPackBtns) SetActive(button.object, shown);
}

void StartPackScript::StartWeekendDeal() {
    engine::SceneObject* object = FindObject(object_paths::WeekendDealsHandler);
    if (auto* handler = object ? object->GetComponent<WeekendDealsHandler>() : nullptr) handler->OnStartWeekendDeal();
}

void StartPackScript::AnnounceExplorations() { GetBus().Send(messages::OnShowExplorationBtn, engine::Payload(0), kExplorationDelay); }

void StartPackScript::OnEnable() {
    engine::SaveStore& store = GetStore();
    const std::string world = World();
    // Comes before the branches below, so a tutorial that got far enough earlier opens the offer
    // in this same enable. The saved list can be shorter than the step indexes, hence a size check
    // before each flag.
    if (store.Exists(save_keys::TotalTutorial) && !store.Exists(kShowStarterPackFirstTime)) {
        const std::vector<bool> flags = store.Load(save_keys::TotalTutorial, std::vector<bool>{});
        const bool reached =
            (flags.size() > kUpgradeBuyStep && flags[kUpgradeBuyStep]) || (flags.size() > kUpgradeStep && flags[kUpgradeStep]);
        if (reached) store.Save(kShowStarterPackFirstTime, int32_t{1});
    }
    // Checked first, because the key for the opened offer still exists after the pack is done and
    // would open it again.
    if (store.Exists(kDoneStarterPack + world)) {
        ShowButtons(false);
        StartWeekendDeal();
        AnnounceExplorations();
    } else if (store.Exists(kShowStarterPackFirstTime)) {
        startEventTime = true;
        ShowButtons(true);
        AnnounceExplorations();
    } else {
        ShowButtons(false);
    }
    StartRoutine(PriceLabel());
    // Starts from the full period. CalculateTime at the end may replace it with the saved
    // remainder, so this line has to come earlier.
    timeEventHolder = timeEvent;
    CloseScreen();
    Listen(messages::OnSuccessBuyStarterPack, &StartPackScript::OnSuccessBuyStarterPack);
    Listen(messages::OnCloseStarterPack, &StartPackScript::CloseScreen);
    Listen(kOnStartStarterPackButton, [](const engine::Payload&) {});
    if (store.Exists(kDoneStarterPackTime + world)) CalculateTime();
}

void StartPackScript::Update() {
    if (!startEventTime) return;
    timeEventHolder -= GetTime().deltaTime();
    // A purchase or a used-up absence sets the timer to exactly 0, and the next frame with a
    // positive delta takes it below and ends the offer here. Clearing startEventTime makes the
    // block run once.
    if (timeEventHolder < 0.0f) {
        startEventTime = false;
        StartWeekendDeal();
        AnnounceExplorations();
        ShowButtons(false);
        GetStore().Save(kDoneStarterPack + World(), int32_t{1});
        // OnApplicationPause looks for this key together with the done key when the app comes back
        // after the end.
        GetStore().Save(kDoneStarterPackTime + World(), 0.0f);
        // Keeps the last label from showing a negative time.
        timeEventHolder = 0.0f;
    }
    const std::string text = CountdownText::TotalHours(timeEventHolder);
    for (const PopupCopy& copy : PackPopup) SetText(copy.timer, text);
    for (const SideButton& button : starterPackBtns) SetText(button.timer, text);
}

void StartPackScript::OnSuccessBuyStarterPack() {
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(kPackCash));
    // Leaves the closing to Update, so a purchase and an expiry share one ending.
    timeEventHolder = 0.0f;
}

void StartPackScript::OnShowPackPopup() {
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnShowStarterPackPopup"));
    for (const PopupCopy& copy : PackPopup) SetActive(copy.panel, true);
}

// The player's own close also sends PopButton; the message that closes the popup goes straight to
// CloseScreen.
void StartPackScript::OnClosePackPopup() {
    GetBus().Send(messages::PopButton, engine::Payload(1));
    CloseScreen();
}

void StartPackScript::CloseScreen() {
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnCloseStarterPackPopup"));
    for (const PopupCopy& copy : PackPopup) SetActive(copy.panel, false);
}

void StartPackScript::OnBuy() {
    engine::SceneObject* timer = FindObject(object_paths::GameTimer);
    if (auto* store = timer ? timer->GetComponent<IAP_Script>() : nullptr) store->BuyConsumable(kFirstPackProduct);
}

void StartPackScript::OnShowStarterPackFromUpgrade() {
    engine::SceneObject* object = FindObject(object_paths::TutorialManager);
    const auto* tutorial = object ? object->GetComponent<TutorialManager>() : nullptr;
    if (!tutorial || tutorial->tutorialStats.size() < kTutorialSteps || !tutorial->tutorialStats[kUpgradeBuyStep]) return;
    // Once the offer has been opened, a further call stops here and leaves the running countdown
    // and the buttons as they are.
    if (GetStore().Exists(kShowStarterPackFirstTime)) return;
    GetStore().Save(kShowStarterPackFirstTime, int32_t{1});
    AnnounceExplorations();
    startEventTime = true;
    ShowButtons(true);
}

// Takes the time away off the saved remainder. With 7200 seconds saved, 3000 away leave 4200,
// while 9000 away give 0 and the next Update ends the offer. If either key is missing, the timer
// keeps its value.
void StartPackScript::CalculateTime() {
    engine::SaveStore& store = GetStore();
    engine::SceneObject* timerObject = FindObject(object_paths::GameTimer);
    const auto* clock = timerObject ? timerObject->GetComponent<TimerSingleton>() : nullptr;
    const std::string stampKey = save_keys::SceneStamp(clock ? clock->ActiveScene : std::string());
    const std::string leftKey = kDoneStarterPackTime + World();
    if (!store.Exists(leftKey) || !store.Exists(stampKey)) return;
    const std::optional<double> away = TimeStamp::SecondsSince(store.Load(stampKey, std::string()), GetDevice().clock());
    // A stamp that gives no time counts as no absence, so the saved remainder is used in full.
    const double elapsed = away ? *away : 0.0;
    const double saved = store.Load(leftKey, 0.0f);
    timeEventHolder = elapsed > saved ? 0.0f : static_cast<float>(saved - elapsed);
}

void StartPackScript::Leave(Leaving how) {
    if (!startEventTime) return;
    GetStore().Save(kDoneStarterPackTime + World(), timeEventHolder);
    // With 7200 seconds left the reminder is set for 5400, half an hour before the end. With 1200
    // left that would be -600, so a quit uses the full 1200 and a move to the background uses
    // half, 600.
    float lead = timeEventHolder - kReminderMargin;
    if (lead < 0.0f) lead = how == Leaving::Quit ? timeEventHolder : timeEventHolder * 0.5f;
    const std::string leadText = engine::FormatNumber(static_cast<double>(lead), "R", GetDevice().culture());
    GetBus().Send(messages::OnSetupNotificationBusiness, engine::Payload(std::vector<std::string>{kReminder, leadText}));
}

void StartPackScript::OnApplicationPause(bool paused) {
    if (paused) {
        Leave(Leaving::Background);
        return;
    }
    // A running offer only needs its timer corrected, since Update handles an end that fell into
    // the absence. A finished one starts the weekend-deal check again.
    if (startEventTime) {
        CalculateTime();
    } else if (GetStore().Exists(kDoneStarterPack + World()) && GetStore().Exists(kDoneStarterPackTime + World())) {
        StartWeekendDeal();
        AnnounceExplorations();
    }
}

void StartPackScript::OnApplicationQuit() { Leave(Leaving::Quit); }

// Tries every two seconds until the store has loaded its prices and the list reaches this
// product's index, then fills the labels once and ends.
engine::Routine StartPackScript::PriceLabel() {
    while (true) {
        co_await engine::WaitSeconds(kPriceLabelPeriod);
        engine::SceneObject* timer = FindObject(object_paths::GameTimer);
        const IAP_Script* store = timer ? timer->GetComponent<IAP_Script>() : nullptr;
        if (!store || !store->LoadMoneyCurrency || store->StringtempCurrency.size() <= static_cast<size_t>(kFirstPackProduct)) continue;
        for (const PopupCopy& copy : PackPopup) SetText(copy.price, store->StringtempCurrency[static_cast<size_t>(kFirstPackProduct)]);
        co_return;
    }
}

}  // namespace game
