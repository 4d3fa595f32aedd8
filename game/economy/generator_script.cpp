/*
 * Runs one generator card: its saved record, prices and purchases, production cycle, payouts and
 * milestone bar. Enabling the card subscribes its message handlers and sets it up from the record,
 * or writes a first record, and then a loop keeps the next purchase priced. That price and the
 * level it leads to wait in fields, and the purchase handlers charge and apply them as they stand.
 * While timerStart is set, each frame takes time off basicTime; below 0 the cycle pays, and a
 * manager starts the next one. Changes to a profit factor go through OnEarningFunction, which also
 * does the paying.
 */
#include "game/economy/generator_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/countdown_text.h"
#include "game/common/message_names.h"
#include "game/common/money_text.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/common/ui_handles.h"
#include "game/common/whole_number.h"
#include "game/economy/generator_counts.h"
#include "game/economy/generator_messages.h"
#include "game/economy/generator_profit.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/money_manager.h"
#include "game/economy/timer_singleton.h"
#include "game/services/spin_handler.h"

namespace game {
namespace {

namespace tags = save_keys::tags;
namespace gm = generator_messages;

// A cycle this short shows a full, animated bar instead of a moving one.
constexpr float kFastCycle = 0.125f;
// A managed card starts its next cycle this long after a payout.
constexpr float kRestartDelay = 0.1f;
constexpr float kCheckLevelDelay = 2.5f;
constexpr float kAdvisorDelay = 0.3f;
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Rounds to three decimals: 1.23456 becomes 1.235. A rest below half a thousandth becomes 0, which
// the set-up reads as no cycle running.
float Thousandths(float value) { return std::round(value * 1000.0f) / 1000.0f; }

template <class T>
engine::Handle<T> HandleOn(const engine::Handle<engine::SceneObject>& object) {
    engine::SceneObject* o = object.Get();
    T* component = o ? o->GetComponent<T>() : nullptr;
    return component ? component->template GetHandle<T>() : engine::Handle<T>();
}

void SetIconOf(const engine::Handle<engine::Button>& button, const std::string& icon) {
    engine::Button* b = button.Get();
    engine::SceneObject* child = b ? b->gameObject().Child("Icon_Anim") : nullptr;
    if (auto* image = child ? child->GetComponent<engine::Image>() : nullptr) image->SetSprite(icon);
}

}  // namespace

// ---- Life of the card ----------------------------------------------------------------------

void GeneratorScript::ResolveCardParts() {
    // Looked up once here, because ComputePendingPurchase touches these components on every second
    // frame.
    const engine::Handle<engine::SceneObject>* ups[] = {&upBtn, &upBtnPort};
    const engine::Handle<engine::SceneObject>* covers[] = {&lockObj, &lockObjPort};
    for (size_t i = 0; i < 2; ++i) {
        m_up[i] = {HandleOn<engine::Image>(*ups[i]), HandleOn<engine::Button>(*ups[i])};
        m_lock[i] = {HandleOn<engine::Image>(*covers[i]), HandleOn<engine::Button>(*covers[i])};
    }
}

// The order matters: handles are resolved before the first button call, nameString is known before
// message names and save keys are built from it, and the Orig_ copies are taken before the set-up
// loads saved values over the fields.
void GeneratorScript::OnEnable() {
    ResolveCardParts();
    SetUnlockButtons(false);
    OnStartCheck = true;

    if (const MainGeneratorScript* main = mainGen.Get()) {
        // A negative number would become a huge index here, so the size checks below reject it
        // too.
        const auto i = static_cast<size_t>(num_generator);
        if (i < main->genNames_Code.size()) nameString = main->genNames_Code[i];
        if (i < main->genIcons.size()) {
            SetIconOf(buyBtn, main->genIcons[i]);
            SetIconOf(buyBtnPort, main->genIcons[i]);
        }
        if (i < main->genNamesString.size()) {
            m_displayName = main->genNamesString[i];
            SetPair(card_nameLand, card_nameLandPort, m_displayName);
            SetPair(gen_titleNameLand, gen_titleNamePort, m_displayName);
        }
    }
    if (nameString.empty()) engine::Log::Error("generator card '" + gameObject().Path() + "' has no code");
    SetIconColor(iconColor);

    Orig_Level = levelItem;
    Orig_basicTime = basicTime;
    Orig_upgradeAmount = upgradeAmount;
    Orig_isActiveGen = isActiveGen;
    Orig_basicCost = basicCost;
    Orig_percentIncrease = percentIncrease;
    // basicTime is what is left of the cycle, tempTime its current full length, and origTime the
    // length before speed upgrades, which On_UpdateSpeed divides.
    tempTime = origTime = basicTime;
    timeleftOffline = 0.0f;

    SetBars(0.0f);
    SetBarAnims(false);
    AddListeners();
    OnSetupGenerators();
    SendCheckLevel(kCheckLevelDelay);
    StartRoutine(delayCheckLevel());
}

void GeneratorScript::OnDisable() {
    // Nothing is saved: a return resumes from the record as last written.
    OnStartCheck = false;
}

// A pause freezes a running cycle and saves its rest. The resume sets a running or managed card up
// again, so its time left comes from the clock.
void GeneratorScript::OnApplicationPause(bool paused) {
    if (paused) {
        // True lets the cycle run: Update returns at once while this is false.
        if (timerStart) OnSuspend = false;
        OnStartGame = false;
        SaveTimeLeft();
        return;
    }
    if (OnStartGame) return;
    OnSuspend = true;
    if (timerStart || (RecordExists() && isActiveGen && hasManagerGen)) OnSetupGenerators();
}

void GeneratorScript::OnApplicationQuit() { SaveTimeLeft(); }

// A nonzero rest in the record later tells OnSetupGenerators that a cycle was under way; if it has
// ended since, a card without a manager is paid for it.
void GeneratorScript::SaveTimeLeft() {
    // To the millisecond, and 0 whenever no cycle runs.
    const float left = timerStart ? Thousandths(timeleftOffline) : 0.0f;
    GetStore().Save(Entry(tags::time_GenLeft), left);
}

void GeneratorScript::AddListeners() {
    // Senders box counts and factors as doubles; an int is taken too rather than dropped.
    constexpr auto kAnyNumber = engine::PayloadRead::AnyNumber;
    const std::string& code = nameString;
    Listen(messages::OnUpdateMultiplier, &GeneratorScript::OnUpdateMultiplier, kAnyNumber);
    Listen(gm::ForCode(gm::OnHireManager, code), &GeneratorScript::OnHireManager);
    Listen(gm::ForCode(gm::OnHireAccountant, code), &GeneratorScript::OnHireAccountant);
    Listen(gm::ForCode(gm::OnUnlocked_Button_, code), &GeneratorScript::OnUnlocked_Button);
    Listen(gm::ForCode(gm::OnUpgrade_Button_, code), &GeneratorScript::OnUpgrade_Button);
    Listen(gm::ForCode(gm::OnAdvisorUpgrade, code), &GeneratorScript::OnAdvisorUpgrade, kAnyNumber);
    Listen(gm::ForCode(gm::OnAdvisorUnlock, code), &GeneratorScript::OnAdvisorUnlock, kAnyNumber);
    Listen(messages::LevelUpgrade(code), &GeneratorScript::OnLevelUpgrade, kAnyNumber);
    Listen(gm::ForCode(gm::OnBuy_Button_, code), &GeneratorScript::OnBuy_Button);
    Listen(gm::ForCode(gm::On_UpdateSpeed, code), &GeneratorScript::On_UpdateSpeed);
    Listen(gm::ForCode(gm::On_UnlockedMultiplier_, code), &GeneratorScript::On_UnlockedMultiplier, kAnyNumber);
    Listen(messages::OnResetAllGenerator, &GeneratorScript::OnResetAllGenerator, kAnyNumber);
    Listen(messages::OnSetAdMultiplier, &GeneratorScript::OnSetAdMultiplier, kAnyNumber);
    Listen(gm::OnSetExplorationMultiplier, &GeneratorScript::OnSetExplorationMultiplier, kAnyNumber);
    Listen(gm::OnPermanentMultiplier, &GeneratorScript::OnPermanentMultiplier, kAnyNumber);
    // The cloud restore is about to write the save: no cycle may pay out over it.
    Listen(messages::OnFirebaseDatabaseGenerator, [this](const engine::Payload&) { timerStart = false; });
    // The shops' and the spin wheel's factors are read anew by the recomputation.
    auto recompute = [this](const engine::Payload&) { OnEarningFunction(EarningCall::Update); };
    Listen(gm::ForCode(messages::OnUpgradeMultiplier, code), recompute);
    Listen(gm::ForCode(messages::OnAngelMultiplier, code), recompute);
    Listen(gm::OnSpinnerUpdate_, recompute);
    Listen(gm::OnRefreshGeneratorMoney, recompute);
}

// ---- The record ----------------------------------------------------------------------------

void GeneratorScript::OnSetupGenerators() {
    // Brings the card into one of three states: locked, managed and running, or open and started
    // by taps. It runs on enabling, on resuming and after a reset, so timerStart and basicTime may
    // hold values from before.
    engine::SaveStore& store = GetStore();
    TimerSingleton* clock = TimerSingleton::instance(GetEngine());
    if (RecordExists()) {
        OnLoadDatas();
        const std::string leftKey = Entry(tags::time_GenLeft);
        if (store.Exists(leftKey)) timeleftOffline = store.Load(leftKey, 0.0f);
        if (!isActiveGen) {
            SetLockCovers(true);
            SetUnlockButtons(true);
            timerStart = false;
            // Refilled here because an unlock with a manager starts the countdown without setting
            // it.
            basicTime = tempTime;
        } else if (hasManagerGen) {
            // A cycle that ended while away resumes with the time it had left; offline
            // earnings pay managed cards for the time away.
            SetRunButtons(false);
            SetIconColor(iconColor_Buying);
            // Without a clock the rest is 0, so the first Update in which time passes ends the
            // cycle and pays it.
            basicTime = clock ? clock->getTimeManager(nameString, num_generator) : 0.0f;
            timerStart = true;
        } else {
            SetLockCovers(false);
            // A nonzero rest means the cycle goes on from there. With 0 it has ended or none ran,
            // and timeleftOffline from the record tells the two apart.
            const float left = clock ? clock->getTimeLeft(nameString) : 0.0f;
            if (left != 0.0f) {
                SetRunButtons(false);
                SetIconColor(iconColor_Buying);
                basicTime = left;
                timerStart = true;
            } else {
                timerStart = false;
                if (timeleftOffline != 0.0f) {
                    // The cycle that was running ended while away.
                    OnEarningFunction(EarningCall::Pay);
                    // Cleared in the field and in the record, or the next set-up would pay the
                    // same cycle again.
                    timeleftOffline = 0.0f;
                    store.Save(leftKey, 0.0f);
                }
                SetIconColor(iconColor);
                SetRunButtons(true);
                SetBars(0.0f);
                // Loads a full cycle, because OnBuy_Button starts the countdown without setting
                // it.
                basicTime = store.Load(Entry(tags::progressTime), 0.0f);
            }
        }
    } else {
        SetLockCovers(true);
        SetUnlockButtons(true);
        timerStart = false;
        SetRunButtons(true);
        SetBarAnims(false);
        SetBars(0.0f);
        // Written first and then read back. For a starting level above 0, OnLoadDatas marks the
        // card open and takes off the covers just shown.
        OnLoadNubrixData();
        OnLoadDatas();
    }
    // This entry holds the length of a cycle, as shortened by On_UpdateSpeed, not how far one has
    // run.
    const std::string progressKey = Entry(tags::progressTime);
    if (store.Exists(progressKey)) tempTime = store.Load(progressKey, tempTime);
    SetCountdown(tempTime);
    SetLevelTexts();
    SetPair(textMultiplier, textMultiplierPort, "x" + engine::FormatNumber(xTimesAmount, "G", GetDevice().culture()));
    m_shownCount = -1;  // the price loop writes its own count again

    // Priced now, not only from the loop's first pass: a tap in between would buy with no price.
    if (RecordExists()) ComputePendingPurchase();
    // One price loop per card: a new set-up restarts it.
    if (m_priceLoop) StopRoutine(m_priceLoop);
    m_priceLoop = StartRoutine(OnCheckTotalMoney());
    OnEarningFunction(EarningCall::Update);
    OnStartGame = true;
    OnCheckUnlock_Small_Fill();
}

void GeneratorScript::OnLoadDatas() {
    const engine::SaveStore& store = GetStore();
    const std::string levelKey = Entry(tags::Level);
    if (store.Exists(levelKey)) levelItem = store.Load(levelKey, levelItem);
    // That a card is open is not saved on its own but follows from its level. A level of 0 leaves
    // isActiveGen as it was.
    if (levelItem > 0) {
        isActiveGen = true;
        SetLockCovers(false);
    }
    auto load = [&store, this](std::string_view tag, auto& field) {
        const std::string key = Entry(tag);
        if (store.Exists(key)) field = store.Load(key, field);
    };
    load(tags::Amount, basicCost);
    load(tags::HasManager, hasManagerGen);
    load(tags::HasAccountant, hasAccountantGen);
    load(tags::UnlockedprofitMultiplier, unlockMultiplierOfProft);
    load(tags::PermanentMultiplier, permanentMultiplier);
}

// Writes the starting record from the current fields. The entries also matter by being there:
// purchases need Level, On_UpdateSpeed needs UpgradeLevel and the milestone bar needs Unlocked,
// and each of them returns early without its entry.
void GeneratorScript::OnLoadNubrixData() {
    engine::SaveStore& store = GetStore();
    store.Save(Entry(tags::HasManager), hasManagerGen);
    store.Save(Entry(tags::HasAccountant), hasAccountantGen);
    store.Save(Entry(tags::Level), levelItem);
    store.Save(Entry(tags::Amount), basicCost);
    store.Save(Entry(tags::progressTime), basicTime);
    store.Save(Entry(tags::time_GenLeft), timeleftOffline);
    store.Save(Entry(tags::UpgradeLevel), int32_t{0});
    store.Save(Entry(tags::Unlocked), int32_t{0});
    store.Save(Entry(tags::UnlockedprofitMultiplier), unlockMultiplierOfProft);
    store.Save(Entry(tags::PermanentMultiplier), permanentMultiplier);
}

// ---- Prices and purchases ------------------------------------------------------------------

double GeneratorScript::compound_amount(double principle, double rate_percent, int32_t level) {
    // The rate is used as a fraction, not in percent: a principle of 100 at rate 0.5 and level 2
    // gives 1.5 × 1.5 × 100 = 225.
    return GeneratorPrices(principle, rate_percent).Price(level);
}

// level_togo is the level to reach, not a count: from 0 to 2 with 100 at rate 0.5 costs 100 + 150
// = 250.
double GeneratorScript::cost_total(int32_t currenLevel, double principle, double rate_percent, int32_t level_togo) {
    return GeneratorPrices(principle, rate_percent).Total(currenLevel, level_togo);
}

// Returns how many levels can be added, not the level reached. Their sum must stay strictly below
// the cash: with prices of 100 and 150, a cash of exactly 250 gives 1.
int32_t GeneratorScript::highest_level(int32_t current_level, double principle, double rate_percent, double current_cash) {
    return GeneratorPrices(principle, rate_percent).MaxCount(current_level, current_cash);
}

GeneratorPrices GeneratorScript::Prices() const {
    // Built anew on each call, so a newly hired accountant or a reset shows in the next price.
    return GeneratorPrices(upgradeAmount, percentIncrease,
                           hasAccountantGen ? GeneratorPrices::Accountant::Hired : GeneratorPrices::Accountant::None);
}

engine::Routine GeneratorScript::OnCheckTotalMoney() {
    while (OnStartCheck) {
        // The waits before and after the computation make it run on every second frame.
        co_await engine::NextFrame();
        if (RecordExists()) ComputePendingPurchase();
        co_await engine::NextFrame();
    }
}

// Prices what the next tap would buy and leaves the result in upgrade_AmountBuy and
// levelTemp_LeveUp. The purchase handlers use this pair without computing it again, so both must
// come from the same pending purchase.
void GeneratorScript::ComputePendingPurchase() {
    const double cash = Cash();
    // With a buy mode of 10, an open card at level 5 pays for levels 5 to 14 and targets 15. A
    // locked card holding 5 levels pays the same but targets 10, which the unlock adds to the 5.
    const PendingPurchase pending = Prices().Pending(xTimesAmount, levelItem, cash, isActiveGen ? CardLock::Unlocked : CardLock::Locked);
    // A purchase that cannot be made has an infinite total, so no finite cash passes this test.
    const bool affordable = cash >= pending.total;

    if (affordable) GetBus().Send(messages::OnShowTutorial, engine::Payload(1));
    for (const CardButton& up : m_up) {
        if (engine::Image* image = up.image.Get()) image->SetColor(affordable ? readycolorBuy : kGrey);
        if (engine::Button* b = up.button.Get()) b->SetEnabled(affordable);
    }

    if (pending.total != m_shownTotal) {
        m_shownTotal = pending.total;
        m_shownPrice = "$" + MoneyTextOf(pending.total);
    }
    if (!isActiveGen) {
        if (affordable) GetBus().Send(messages::OnShowTutorial, engine::Payload(2));
        for (const CardButton& cover : m_lock) {
            if (engine::Button* b = cover.button.Get()) b->SetInteractable(affordable);
            if (engine::Image* image = cover.image.Get()) image->SetColor(affordable ? colorAvail : OnDisableCardColor);
        }
        // The start text is written just while the card is locked, so it remembers its own last
        // total apart from the upgrade text's.
        if (m_shownStartTotal != m_shownTotal) {
            m_shownStartTotal = m_shownTotal;
            SetPair(startAmountText, startAmountTextPort, m_shownPrice);
        }
    }
    if (pending.count != m_shownCount) {
        m_shownCount = pending.count;
        SetPair(textMultiplier, textMultiplierPort, "x" + std::to_string(pending.count));
    }
    if (m_shownUpTotal != m_shownTotal) {
        m_shownUpTotal = m_shownTotal;
        SetPair(upTextAmount, upTextAmountPort, m_shownPrice);
    }
    upgrade_AmountBuy = pending.total;
    levelTemp_LeveUp = pending.target;
}

void GeneratorScript::OnUpgradeEarningCyle() {
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnGeneratorBtnUpgrade"));
    xTimesAmount = mainMultiplier;
    GetBus().Send(gm::ForCode(gm::OnUpgrade_Button_, nameString), engine::Payload(0));
}

void GeneratorScript::OnUpgrade_Button() {
    // Checked again because the cash may have fallen since the price was computed. An infinite
    // price leaves minus infinity from any finite cash and is refused as well.
    if (!GetStore().Exists(Entry(tags::Level)) || Cash() - upgrade_AmountBuy < 0.0) return;
    GetBus().Send(messages::PopButton, engine::Payload(6));
    levelItem = levelTemp_LeveUp;
    GetStore().Save(Entry(tags::Level), levelItem);
    // Charges the price that belongs to the level just taken, so it has to come before
    // ComputePendingPurchase overwrites that price.
    GetBus().Send(messages::OnDicrementMoney, engine::Payload(upgrade_AmountBuy));
    GetBus().Send(messages::OnCloseTutorial, engine::Payload(1));
    SetLevelTexts();
    OnEarningFunction(EarningCall::Update);
    SendCheckLevel(0.0f);
    OnCheckUnlock_Small_Fill();
    // An advisor's count holds for one purchase; the player's own buy mode returns before the next
    // price is computed.
    if (AdvisortUpgrade) {
        xTimesAmount = mainMultiplier;
        AdvisortUpgrade = false;
    }
    // A second purchase before the price loop's next pass must buy the next levels at their
    // price, not the same target again for nothing.
    ComputePendingPurchase();
}

void GeneratorScript::OnUnlockItem() {
    xTimesAmount = mainMultiplier;
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnGeneratorBtnUnlock"));
    GetBus().Send(messages::PopButton, engine::Payload(8));
    GetBus().Send(gm::ForCode(gm::OnUnlocked_Button_, nameString), engine::Payload(0));
}

void GeneratorScript::OnUnlocked_Button() {
    // A repeated tap or the advisor's delayed unlock must not charge an open card again.
    if (isActiveGen) return;
    if (!GetStore().Exists(Entry(tags::Level)) || Cash() - upgrade_AmountBuy < 0.0) return;
    GetBus().Send(gm::OnSendAnalytics_Orvask, engine::Payload(std::vector<std::string>{"Unlocked", m_displayName}));
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("UnlockGenerator_" + m_displayName));
    // The price charged is that of the levels above the ones held (extra levels may have come
    // while locked), so they add to the level.
    levelItem = SaturatingAdd(levelItem, levelTemp_LeveUp);
    GetStore().Save(Entry(tags::Level), levelItem);
    GetBus().Send(messages::OnCloseTutorial, engine::Payload(2));
    GetBus().Send(messages::OnDicrementMoney, engine::Payload(upgrade_AmountBuy));
    SetLockCovers(false);
    // Set before the calls below: OnEarningFunction reports 0 per cycle for a locked card, and
    // ComputePendingPurchase prices by this flag.
    isActiveGen = true;
    SetLevelTexts();
    // A manager hired while the card was locked starts work here, since OnHireManager returned
    // before starting a cycle.
    if (hasManagerGen) {
        timerStart = true;
        SetRunButtons(false);
        SetIconColor(iconColor_Buying);
    }
    OnEarningFunction(EarningCall::Update);
    SendCheckLevel(0.0f);
    OnCheckUnlock_Small_Fill();
    if (AdvisortUpgrade) {
        xTimesAmount = mainMultiplier;
        AdvisortUpgrade = false;
    }
    if (num_generator == 2 && GetScenes().activeSceneName() == scene_names::JapanEvent) {
        GetBus().Send(gm::OnTriggerEventIAp, engine::Payload(0));
    }
    // Until this runs, levelTemp_LeveUp still holds the levels the unlock added, and an upgrade
    // would take that number as the level to reach.
    ComputePendingPurchase();
}

// Sets the player's mode and the mode being priced together. The conditional alters one value
// only: -0.0 becomes plain 0.0.
void GeneratorScript::OnUpdateMultiplier(double mode) { mainMultiplier = xTimesAmount = mode == 0.0 ? 0.0 : mode; }

void GeneratorScript::OnAdvisorUpgrade(double count) {
    AdvisortUpgrade = true;
    xTimesAmount = count;
    // Delayed, so the price loop prices the advisor's count first.
    GetBus().Send(gm::ForCode(gm::OnUpgrade_Button_, nameString), engine::Payload(0), kAdvisorDelay);
}

void GeneratorScript::OnAdvisorUnlock(double count) {
    AdvisortUpgrade = true;
    xTimesAmount = count;
    GetBus().Send(gm::ForCode(gm::OnUnlocked_Button_, nameString), engine::Payload(0), kAdvisorDelay);
}

void GeneratorScript::OnLevelUpgrade(double count) {
    // These levels cost nothing. isActiveGen stays as it is, so a locked card takes them without
    // opening, and its unlock adds to them.
    levelItem = SaturatingAdd(levelItem, TruncateToInt32(count));
    GetStore().Save(Entry(tags::Level), levelItem);
    SetLevelTexts();
    OnEarningFunction(EarningCall::Update);
}

void GeneratorScript::OnHireManager() {
    hasManagerGen = true;
    GetStore().Save(Entry(tags::HasManager), true);
    if (!isActiveGen) return;  // the unlock starts the first cycle
    SetRunButtons(false);
    SetIconColor(iconColor_Buying);
    if (timerStart) return;
    timerStart = true;
    if (tempTime <= kFastCycle) {
        SetBars(1.0f);
        SetBarAnims(true);
    }
}

void GeneratorScript::OnHireAccountant() {
    // Nothing is priced here: Prices() reads this flag, so the price loop's next pass applies the
    // cut.
    hasAccountantGen = true;
    GetStore().Save(Entry(tags::HasAccountant), true);
}

// ---- Production cycle ----------------------------------------------------------------------

void GeneratorScript::OnBuy() {
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("OnGeneratorBtnBuy"));
    GetBus().Send(gm::ForCode(gm::OnBuy_Button_, nameString), engine::Payload(0));
}

void GeneratorScript::OnBuy_Button() {
    if (timerStart || !isActiveGen) return;
    GetBus().Send(messages::PopButton, engine::Payload(6));
    SetBars(0.0f);
    SetBarAnims(false);
    // basicTime already holds a full cycle, because the set-up, the end of a cycle and a speed
    // upgrade each leave it filled for an idle card.
    timerStart = true;
    SetRunButtons(false);
    SetIconColor(iconColor_Buying);
    GetBus().Send(messages::OnCloseTutorial, engine::Payload(0));
}

void GeneratorScript::Update() {
    if (!timerStart || !isActiveGen || !OnSuspend) return;
    basicTime -= GetTime().deltaTime();
    timeleftOffline = basicTime;
    if (tempTime <= kFastCycle) {
        // Also a cycle of no length (a test's card, an edited save): the bar is full, nothing divides by it.
        SetBars(1.0f);
        SetBarAnims(true);
    } else {
        // The elapsed share fills what lies between tempScaler and 1. With 4 of 10 seconds left, f
        // is 0.6: the bar shows 0.6 from a tempScaler of 0, and 0.2 + 0.8 × 0.6 = 0.68 from 0.2.
        const float f = Thousandths((tempTime - basicTime) / tempTime);
        SetBars(tempScaler + (1.0f - tempScaler) * std::clamp(f, 0.0f, 1.0f));
    }
    // Exactly 0 still counts as running; the cycle ends once the countdown falls below it.
    if (basicTime >= 0.0f) {
        SetCountdown(basicTime);
        return;
    }
    timeleftOffline = 0.0f;
    tempScaler = 0.0f;
    // The overshoot is dropped, not carried over: a 5-second cycle that ends at -0.02 is followed
    // by a full 5 seconds.
    basicTime = tempTime;
    // Without this, a rest saved by an earlier pause could make a later set-up pay for this cycle
    // again.
    GetStore().Save(Entry(tags::time_GenLeft), 0.0f);
    SetCountdown(tempTime);
    // Stops Update from counting the next cycle down during the wait in OnEndFill.
    timerStart = false;
    StartRoutine(OnEndFill());
}

engine::Routine GeneratorScript::OnEndFill() {
    // Paid before the wait, because the record already says that no cycle is left and nothing
    // would pay it later.
    OnEarningFunction(EarningCall::Pay);
    co_await engine::WaitSeconds{kRestartDelay};
    if (tempTime <= kFastCycle && hasManagerGen) {
        SetBars(1.0f);
        SetBarAnims(true);
    } else {
        SetBars(0.0f);
        SetBarAnims(false);
    }
    // Read after the wait, so a manager hired in the meantime counts.
    if (hasManagerGen) {
        timerStart = true;
        SetRunButtons(false);
        SetIconColor(iconColor_Buying);
    } else {
        SetIconColor(iconColor);
        SetRunButtons(true);
    }
    SetCountdown(tempTime);
}

// Gathers the factors, refreshes the profit text and the stored totals, and sends money only for
// Pay. Handlers that change a factor call it with Update.
void GeneratorScript::OnEarningFunction(EarningCall call) {
    GeneratorProfit profit;
    profit.adBoost = adMultipliers;
    profit.permanent = permanentMultiplier;
    // The wheel's value as it stands: unlike the boost, a 1 is not read as none.
    engine::SceneObject* wheel = FindObject(object_paths::SpinHandler);
    const SpinHandler* spin = wheel ? wheel->GetComponent<SpinHandler>() : nullptr;
    profit.spin = spin ? spin->TotalMultiplier : 0.0;
    profit.exploration = explorationMultiplier;
    // The shops' sums are 32-bit; a sum of 0 (or no shop) counts as 1.
    upgradeMultipliers = GeneratorProfit::ShopFactor(cashUpgradeSum ? static_cast<double>(cashUpgradeSum(num_generator)) : 0.0);
    angelMultiplier = GeneratorProfit::ShopFactor(angelUpgradeSum ? static_cast<double>(angelUpgradeSum(num_generator)) : 0.0);
    profit.milestone = unlockMultiplierOfProft;
    // A sum of 0 has already become 1 here; Profit applies ShopFactor once more, which changes
    // nothing.
    profit.cashUpgrade = upgradeMultipliers;
    profit.investorUpgrade = angelMultiplier;
    profit.baseProfit = basicCost;
    profit.level = levelItem;

    // An ad boost of 2 as the sole additive bonus, a milestone factor of 3, shops at 1, a base
    // profit of 5 and level 4 give 2 × (3 × (5 × 4)) = 120.
    const double amount = profit.Profit();
    SetPair(itemAmountText, itemAmountTextPort, "$" + MoneyTextOf(amount));
    const double term = profit.AdditiveTerm();
    // A term of exactly 1 is stored as 0, so 0 stands for no additive bonus.
    TotalMultiplierAdditive = term == 1.0 ? 0.0 : term;
    // A locked card counts as earning nothing, although its text shows the computed amount.
    earningsPerCycle = isActiveGen ? amount : 0.0;
    if (call == EarningCall::Pay) GetBus().Send(messages::OnIncrementMoney, engine::Payload(amount));
}

std::string GeneratorScript::timeTextFormat() const { return CountdownText::HoursOfDay(basicTime); }

// ---- Multipliers, speed and prestige ------------------------------------------------------

void GeneratorScript::OnSetAdMultiplier(double value) {
    // Replaces the earlier boost and is not saved, whereas the permanent multiplier adds up and
    // is.
    adMultipliers = value;
    OnEarningFunction(EarningCall::Update);
}

void GeneratorScript::OnSetExplorationMultiplier(double value) {
    explorationMultiplier = value;
    OnEarningFunction(EarningCall::Update);
}

void GeneratorScript::OnPermanentMultiplier(double value) {
    // 1 stands for no bonus, so the first value replaces it and later ones add: 1, then 2, then a
    // further 3 makes 5.
    if (permanentMultiplier == 1.0) permanentMultiplier = 0.0;
    permanentMultiplier += value;
    GetStore().Save(Entry(tags::PermanentMultiplier), permanentMultiplier);
    OnEarningFunction(EarningCall::Update);
}

void GeneratorScript::On_UnlockedMultiplier(double factor) {
    // Milestone factors multiply: a 2 followed by a 3 makes 6. The record keeps the running
    // product.
    unlockMultiplierOfProft *= factor;
    GetStore().Save(Entry(tags::UnlockedprofitMultiplier), unlockMultiplierOfProft);
    OnEarningFunction(EarningCall::Update);
}

void GeneratorScript::On_UpdateSpeed() {
    engine::SaveStore& store = GetStore();
    const std::string key = Entry(tags::UpgradeLevel);
    if (!store.Exists(key)) return;
    const int32_t k = SaturatingAdd(store.Load(key, int32_t{0}), 1);
    store.Save(key, k);
    // Each upgrade halves the cycle, worked out from origTime and the saved count and not from the
    // current length: 8 seconds at the second upgrade become 8 / 4 = 2.
    const float length = origTime / std::pow(2.0f, static_cast<float>(k));
    if (timerStart) {
        const float run = tempTime - basicTime;
        timerStart = false;
        // The last test keeps a length of 0 or NaN out of the other branch, which divides by
        // tempTime.
        if (run <= 0.0f || length <= run || !(tempTime > 0.0f)) {
            // The shorter cycle is already over: it pays at once.
            basicTime = length;
            timeleftOffline = 0.0f;
            SetBars(0.0f);
            tempScaler = 0.0f;
            StartRoutine(OnEndFill());
        } else {
            // The same fraction of the cycle stays to run at the new length.
            basicTime = length - length * (run / tempTime);
            timerStart = true;
            // tempTime is still the old length here. Going from 8 seconds with 6 left to a length
            // of 4 leaves 3 seconds, so q is 3 / 8 = 0.375, tempScaler is 0.625 and the bar shows
            // about 0.766.
            const float q = Thousandths(basicTime / tempTime);
            tempScaler = 1.0f - q;
            SetBars(tempScaler + (1.0f - tempScaler) * q);
        }
    } else {
        basicTime = length;
        SetCountdown(length);
    }
    store.Save(Entry(tags::progressTime), length);
    // Changed last, because the running cycle above is measured against the old length.
    tempTime = length;
}

void GeneratorScript::OnResetAllGenerator(double bonus) {
    engine::SaveStore& store = GetStore();
    timerStart = false;
    hasManagerGen = false;
    hasAccountantGen = false;
    levelItem = Orig_Level;
    // Added to the copy taken on enabling, not to the current value: a copy of 5 and a bonus of 3
    // give 8, whatever an earlier reset had added.
    basicCost = Orig_basicCost + bonus;
    store.Save(Entry(tags::Amount), basicCost);
    store.Save(Entry(tags::HasManager), false);
    store.Save(Entry(tags::HasAccountant), false);
    basicTime = Orig_basicTime;
    store.Save(Entry(tags::progressTime), Orig_basicTime);
    store.Save(Entry(tags::Level), Orig_Level);
    SetRunButtons(true);
    timeleftOffline = 0.0f;
    SetBarAnims(false);
    SetBars(0.0f);
    tempTime = Orig_basicTime;
    SetIconColor(iconColor);
    // permanentMultiplier is left out: it outlasts the reset and is written into the new record
    // below.
    unlockMultiplierOfProft = upgradeMultipliers = angelMultiplier = 1.0;
    isActiveGen = Orig_isActiveGen;
    percentIncrease = Orig_percentIncrease;
    upgradeAmount = Orig_upgradeAmount;
    Orig_isActiveGen = num_generator == 0;
    store.DeleteFile(save_keys::GeneratorFile(nameString));
    // Writes the fields reset above, with the speed and milestone counts back at 0, so it has to
    // run after them and before the set-up reads the record.
    OnLoadNubrixData();
    OnSetupGenerators();
}

// ---- Milestone bar -------------------------------------------------------------------------

void GeneratorScript::OnCheckUnlock_Small_Fill() {
    const engine::SaveStore& store = GetStore();
    const std::string key = Entry(tags::Unlocked);
    if (!store.Exists(key) || !getNumLevels) return;
    // Index of the milestone being worked towards; the bar measures from the one before it. With
    // milestones at 25 and 50, an index of 1 and level 30, the span is 25, 5 are done and the bar
    // shows 0.2.
    const int32_t next = store.Load(key, int32_t{0});
    const MilestoneLevels milestones = getNumLevels();
    const auto& levels = milestones.numLevels;
    const auto count = static_cast<int32_t>(levels.size());
    int64_t span = 0;
    int64_t done = 0;
    // Stays true for an empty list or an index outside it; the bar is then left alone unless
    // OnDoneUnlock fills it.
    bool passedAll = true;
    if (next == 0 && count > 0) {
        span = levels[0];
        done = levelItem;
        passedAll = false;
    } else if (next >= 1 && next <= count - 1) {
        span = static_cast<int64_t>(levels[static_cast<size_t>(next)]) - levels[static_cast<size_t>(next - 1)];
        done = static_cast<int64_t>(levelItem) - levels[static_cast<size_t>(next - 1)];
        passedAll = false;
    }
    if (!passedAll) {
        hasLevelUp = false;
        float fill = span > 0 ? std::clamp((1.0f / static_cast<float>(span)) * static_cast<float>(done), 0.0f, 1.0f) : 1.0f;
        // 0 means this very level reached a milestone.
        if (fill == 0.0f) fill = 1.0f;
        SetMilestoneBars(fill);
        // A full bar is emptied again after a second, ready for the next milestone, but stays full
        // once OnDoneUnlock is set.
        if (fill == 1.0f && !milestones.OnDoneUnlock) {
            hasLevelUp = true;
            StartRoutine(OnBackFill());
        }
    }
    if (milestones.OnDoneUnlock) SetMilestoneBars(1.0f);
}

engine::Routine GeneratorScript::OnBackFill() {
    co_await engine::WaitSeconds{1.0f};
    // A check during the wait may have cleared the flag; the bar then shows newer progress and
    // must keep it.
    if (hasLevelUp) SetMilestoneBars(0.0f);
}

engine::Routine GeneratorScript::delayCheckLevel() {
    co_await engine::WaitSeconds{3.0f};
    OnCheckUnlock_Small_Fill();
}

// ---- Helpers -------------------------------------------------------------------------------

std::string GeneratorScript::Entry(std::string_view tag) const { return save_keys::GeneratorEntry(nameString, tag); }

bool GeneratorScript::RecordExists() const { return GetStore().Exists(save_keys::GeneratorFile(nameString)); }

// With no wallet the cash is 0, so nothing with a price above 0 can be bought.
double GeneratorScript::Cash() const {
    const MoneyManager* wallet = getMoneyUnit.Get();
    return wallet ? wallet->totalMoney : 0.0;
}

std::string GeneratorScript::MoneyTextOf(double value) const {
    if (const MoneyManager* wallet = getMoneyUnit.Get()) return wallet->GetStringForValue(value);
    return game::MoneyText::ForValue(value, GetDevice().culture());
}

void GeneratorScript::SendCheckLevel(float delay) { GetBus().Send(gm::CheckLevel(nameString), engine::Payload(0), delay); }

void GeneratorScript::SetRunButtons(bool on) {
    ForBoth(buyBtn, buyBtnPort, [on](const engine::Handle<engine::Button>& button) {
        if (engine::Button* b = button.Get()) b->SetEnabled(on);
    });
}

void GeneratorScript::SetUnlockButtons(bool on) {
    for (const CardButton& cover : m_lock) {
        if (engine::Button* b = cover.button.Get()) b->SetEnabled(on);
    }
}

void GeneratorScript::SetLockCovers(bool shown) {
    SetActive(lockObj, shown);
    SetActive(lockObjPort, shown);
}

void GeneratorScript::SetIconColor(const engine::Color& color) {
    SetColor(IconnBg, color);
    SetColor(IconnBgPort, color);
}

void GeneratorScript::SetBars(float fill) {
    SetFill(fillbar, fill);
    SetFill(fillbarPort, fill);
}

void GeneratorScript::SetBarAnims(bool shown) {
    SetActive(fillBarAnim, shown);
    SetActive(fillBarAnimPort, shown);
}

void GeneratorScript::SetMilestoneBars(float fill) {
    SetFill(fillLevel, fill);
    SetFill(fillLevelPort, fill);
}

void GeneratorScript::SetCountdown(float seconds) { SetPair(textTime, textTimePort, CountdownText::HoursOfDay(seconds)); }

void GeneratorScript::SetLevelTexts() { SetPair(levelText, levelTextPort, std::to_string(levelItem)); }

// Writes both texts of a pair together, since a change to one handle alone would leave the other
// with the old value.
void GeneratorScript::SetPair(const engine::Handle<engine::Text>& a, const engine::Handle<engine::Text>& b, const std::string& text) {
    SetText(a, text);
    SetText(b, text);
}

}  // namespace game
