/*
 * Runs one generator card from its saved record: it prices the next purchase, sells levels, times
 * the production cycle and pays the profit over the message bus. Start keeps the authored values,
 * subscribes to messages and calls OnSetupGenerators, which loads or creates the record, resumes
 * or settles a cycle and starts the price refresh. The refresh leaves the count in mainMultiplier,
 * and the two purchase handlers sell that count once m_priced is set. Update counts basicTime down
 * from the full length tempTime and hands a finished cycle to EndFill, which pays and restarts it
 * if a manager is hired. Changes to level or multipliers go through OnEarningFunction, so the
 * profit shown matches the state.
 */
#include "game/economy/generator_script_old.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/rect_transform.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_messages.h"
#include "game/economy/generator_prices.h"
#include "game/economy/money_manager.h"
#include "game/economy/timer_singleton.h"
#include "game/progression/unlock_sript.h"

namespace game {
namespace {

namespace tags = save_keys::tags;
constexpr float kRefreshSeconds = 0.3f;
// The refresh waits for this global key, which the wallet does not write (it keeps cash per world).
constexpr std::string_view kTotalMoney = "TotalMoney";
// Cycles of this many seconds or less show a full bar with its animation instead of a moving fill.
constexpr float kShortCycle = 0.125f;
constexpr const char* kStocks = "Stocks";
// Bounds both the price loop in RefreshStep and the count that Rounded passes to the purchase
// loops, so one press cannot run an unbounded loop.
constexpr int32_t kCap = GeneratorPrices::kMaxLevelsPerPurchase;
const engine::Color kGrey = engine::Color::FromBytes(128, 128, 128);

// Keeps three decimals, so 0.33333 becomes 0.333; used for bar fractions and for the saved time
// left.
float Thousandth(float v) { return std::round(v * 1000.0f) / 1000.0f; }

// Turns a buy count held as a double into a loop count from 0 to kCap. The negated test also sends
// NaN to 0, and the cap is compared before the cast, so a huge value cannot overflow the integer.
// 0.9 gives 0, 2.5 gives 3.
int32_t Rounded(double v) {
    if (!(v >= 1.0)) return 0;
    return v >= static_cast<double>(kCap) ? kCap : static_cast<int32_t>(std::lround(v));
}

}  // namespace

// The largest unit is tested first, so the first match wins. Limits are strict: exactly 999999
// keeps two decimals and no unit, while 1500000 is divided to 1.5 and marked Mil. Anything above
// the last limit stays in Quad, however large.
std::string GeneratorScript_OLD::HasDecimalValue(double amount, const engine::Culture& culture) {
    if (amount > 999999999999999.0) return engine::FormatNumber(amount / 1e15, "n3", culture) + " Quad";
    if (amount > 999999999999.0) return engine::FormatNumber(amount / 1e12, "n3", culture) + " Tril";
    if (amount > 999999999.0) return engine::FormatNumber(amount / 1e9, "n3", culture) + " Bil";
    if (amount > 999999.0) return engine::FormatNumber(amount / 1e6, "n3", culture) + " Mil";
    return engine::FormatNumber(amount, "n2", culture);
}

// Sums n prices, each 1 + r times the one before. The term is multiplied before it is added, so
// the first one counted is p * (1 + r)^2: with p = 100, r = 0.1 and n = 2 the sum is 121 + 133.1 =
// 254.1. RefreshStep builds the same series in its own loop, so the two must change together. A
// count of 0 or less gives 0.
double GeneratorScript_OLD::PriceOfLevels(double p, double r, int32_t n) {
    double sum = 0.0;
    double term = p * (1.0 + r);
    for (int32_t i = 0; i < n; ++i) {
        term *= 1.0 + r;
        sum += term;
    }
    return sum;
}

std::string GeneratorScript_OLD::Entry(std::string_view tag) const { return save_keys::GeneratorEntry(nameString, tag); }
bool GeneratorScript_OLD::RecordExists() const { return GetStore().Exists(save_keys::GeneratorFile(nameString)); }

// Without a wallet the card reads as having no money, so any positive price is out of reach.
double GeneratorScript_OLD::Cash() const {
    const MoneyManager* wallet = getMoneyUnit.Get();
    return wallet ? wallet->totalMoney : 0.0;
}

std::string GeneratorScript_OLD::Money(double v) const {
    const MoneyManager* wallet = getMoneyUnit.Get();
    return wallet ? wallet->GetStringForValue(v) : std::string();
}

// The authored values must be copied before OnSetupGenerators runs, because loading the record
// overwrites the level, cost and price fields. tempTime must be set by then too, since set-up
// divides by it to place the bar of a resumed cycle.
void GeneratorScript_OLD::Start() {
    SetColor(IconnBg, iconColor);
    Orig_basicCost = Orig_percentIncrease = basicCost;
    Orig_upgradeAmount = upgradeAmount;
    Orig_isActiveGen = isActiveGen;
    Orig_Level = tempLevel = levelItem;
    Orig_basicTime = tempTime = origTime = basicTime;
    timeleftOffline = 0.0f;
    SetFill(fillbar, 0.0f);
    SetActive(fillBarAnim, false);

    const std::string& code = nameString;
    // Only stores the mode; the count and price follow at the next refresh. A payload that does
    // not read as a number leaves the mode as it was.
    Listen(messages::OnUpdateMultiplier, [this](const engine::Payload& p) {
        if (auto v = p.AsDouble()) xTimesAmount = *v;
    });
    Listen("OnUpgrade_Button_" + code, [this](const engine::Payload&) { OnUpgradeButton(); });
    Listen("OnUnlocked_Button_" + code, [this](const engine::Payload&) { OnUnlockedButton(); });
    Listen("OnBuy_Button_" + code, [this](const engine::Payload&) { OnBuyButton(); });
    Listen("OnHireManager" + code, [this](const engine::Payload&) { OnHireManager(); });
    Listen("On_UpdateSpeed" + code, [this](const engine::Payload&) { OnDoubleSpeedEarning(); });
    // A flag is any number but 0, an int the number cut toward zero.
    constexpr auto kAny = engine::PayloadRead::AnyNumber;
    Listen("On_UnlockedMultiplier_" + code, &GeneratorScript_OLD::OnUnlockedFactor, kAny);
    Listen(std::string(messages::OnUpgradeMultiplier) + code, &GeneratorScript_OLD::OnUpgradeFactor, kAny);
    Listen(std::string(messages::OnAngelMultiplier) + code, &GeneratorScript_OLD::OnAngelFactor, kAny);
    Listen(messages::OnSetAdMultiplier, &GeneratorScript_OLD::OnAdFlag, kAny);
    Listen(messages::LevelUpgrade(code), &GeneratorScript_OLD::OnExtraLevels, kAny);
    Listen(messages::OnResetAllGenerator, &GeneratorScript_OLD::OnResetAllGenerator, kAny);
    Listen("OnRefreshGenerator", [this](const engine::Payload&) { OnSetupGenerators(); });
    OnSetupGenerators();
}

// Milestone factors add up and do not multiply: a stored 3 and an incoming 2.9 give 5, as the
// fraction is cut. The sum is saved at once so that OnLoadDatas brings it back, and the profit is
// redrawn without paying.
void GeneratorScript_OLD::OnUnlockedFactor(double n) {
    unlockMultiplierOfProft += std::trunc(n);
    GetStore().Save(Entry(tags::UnlockedprofitMultiplier), unlockMultiplierOfProft);
    OnEarningFunction(false);
}

void GeneratorScript_OLD::OnUpgradeFactor(double n) {
    upgradeMultipliers += std::trunc(n);
    GetStore().Save(Entry("UpgradeprofitMultiplier"), upgradeMultipliers);
    OnEarningFunction(false);
}

// An angel multiplier of exactly 1 stands for no bonus yet, so the first value replaces it and
// later ones add to it: 1, then 5 received gives 5, then 3 received gives 8.
void GeneratorScript_OLD::OnAngelFactor(double v) {
    angelMultiplier = v + (angelMultiplier == 1.0 ? 0.0 : angelMultiplier);
    GetStore().Save(Entry("angelMultiplier"), angelMultiplier);
    OnEarningFunction(false);
}

// The ad bonus is a term in the multiplier sum, so it adds 2 to the other bonuses and doubles the
// profit only when they are 0. It is not written to the record.
void GeneratorScript_OLD::OnAdFlag(double flag) {
    adMultipliers = flag != 0.0 ? 2.0 : 0.0;
    OnEarningFunction(false);
}

// Adds levels without charging for them. The next price and the progress toward the next milestone
// stay as they are, since upgradeAmount and tempLevel are not touched.
void GeneratorScript_OLD::OnExtraLevels(double n) {
    levelItem += static_cast<int32_t>(std::trunc(n));
    GetStore().Save(Entry(tags::Level), levelItem);
    LevelText();
    OnEarningFunction(false);
}

// ---- Set-up and the record -------------------------------------------------------------------

void GeneratorScript_OLD::ShowTime(float seconds) {
    const long ms = std::lround(static_cast<double>(seconds) * 1000.0);
    const long total = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", (total / 3600) % 24, (total / 60) % 60, total % 60);
    SetText(textTime, text);
}

void GeneratorScript_OLD::SetRunButton(bool on) {
    if (engine::Button* b = buyBtn.Get()) b->SetInteractable(on);
}

void GeneratorScript_OLD::SetCover(bool shown) { SetActive(lockObj, shown); }

void GeneratorScript_OLD::LevelText() { SetText(levelText, std::to_string(levelItem)); }

// A missing level, cost or price entry keeps the value the field already holds, while a missing
// flag or multiplier falls back to its neutral value. The cover is only lifted here; putting it
// back is left to OnSetupGenerators.
void GeneratorScript_OLD::OnLoadDatas() {
    engine::SaveStore& store = GetStore();
    isActiveGen = store.Load(Entry(tags::Status), false);
    if (isActiveGen) SetCover(false);
    levelItem = store.Load(Entry(tags::Level), levelItem);
    basicCost = store.Load(Entry(tags::Amount), basicCost);
    upgradeAmount = store.Load(Entry("AmountUpgrade"), upgradeAmount);
    hasManagerGen = store.Load(Entry(tags::HasManager), false);
    unlockMultiplierOfProft = store.Load(Entry(tags::UnlockedprofitMultiplier), 0.0);
    angelMultiplier = store.Load(Entry("angelMultiplier"), 1.0);
    upgradeMultipliers = store.Load(Entry("UpgradeprofitMultiplier"), 0.0);
}

// Writes the first record from the current fields, so these must hold the starting values when it
// is called. The manager flag is written as false whatever the field says, and the OnLoadDatas
// call that follows in set-up takes it from there.
void GeneratorScript_OLD::WriteRecord() {
    engine::SaveStore& store = GetStore();
    store.Save(Entry(tags::Status), isActiveGen);
    store.Save(Entry(tags::HasManager), false);
    store.Save(Entry(tags::Level), levelItem);
    store.Save(Entry("TempLevel"), tempLevel);
    store.Save(Entry(tags::Amount), basicCost);
    store.Save(Entry("AmountUpgrade"), upgradeAmount);
    // The unlock price is kept apart from AmountUpgrade, which grows with purchases;
    // OnUnlockedButton reads it for a single-level unlock.
    store.Save(Entry("LockedAmount"), upgradeAmount);
    store.Save(Entry("percentIncrease"), percentIncrease);
    // The full cycle length. Update reloads it at the end of each cycle, and OnDoubleSpeedEarning
    // replaces it.
    store.Save(Entry(tags::progressTime), basicTime);
    store.Save(Entry(tags::time_GenLeft), 0.0f);
    store.Save(Entry(tags::UpgradeLevel), int32_t{0});
    store.Save(Entry(tags::Unlocked), int32_t{0});
    store.Save(Entry("UpgradeprofitMultiplier"), upgradeMultipliers);
    store.Save(Entry(tags::UnlockedprofitMultiplier), unlockMultiplierOfProft);
    store.Save(Entry("angelMultiplier"), angelMultiplier);
}

// Levels to gain between milestone k - 1 and milestone k: for milestones at 10, 25 and 50, Span(0)
// is 10 and Span(1) is 15. Returns 0 with no tracker or once k is past the last milestone.
// tempLevel is compared with this, as it counts from the last milestone and not from level 0.
int32_t GeneratorScript_OLD::Span(int32_t k) const {
    const UnlockSript* tracker = getNumLevels.Get();
    if (!tracker || k < 0 || static_cast<size_t>(k) >= tracker->numLevels.size()) return 0;
    const auto& levels = tracker->numLevels;
    return k == 0 ? levels[0] : levels[static_cast<size_t>(k)] - levels[static_cast<size_t>(k - 1)];
}

// Scales the bar's width to tempLevel over the span, so 6 levels into a span of 15 gives 0.4, and
// leaves its height alone.
void GeneratorScript_OLD::DrawMilestoneBar(int32_t k) {
    engine::SceneObject* bar = fillLevel.Get();
    auto* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    const int32_t span = Span(k);
    // Every milestone passed (or none known): a full bar.
    const float scale = span > 0 ? static_cast<float>(tempLevel) / static_cast<float>(span) : 1.0f;
    rect->SetLocalScale({scale, rect->localScale().y});
}

// Brings the card in line with its record. It runs at start, on a refresh message, after a reset
// and on return from the background, so it must cope with a card that is already running.
void GeneratorScript_OLD::OnSetupGenerators() {
    engine::SaveStore& store = GetStore();
    ShowTime(basicTime);
    TimerSingleton* clock = TimerSingleton::instance(GetEngine());
    if (RecordExists()) {
        OnLoadDatas();
        timeleftOffline = store.Load(Entry(tags::time_GenLeft), 0.0f);
        if (isActiveGen && hasManagerGen) {
            SetRunButton(false);
            SetColor(IconnBg, engine::Color::White());
            // With a manager the cycle always goes on, from the time the clock reports. Without a
            // clock the time left is 0, and the cycle ends as soon as Update takes any time off
            // it.
            basicTime = clock ? clock->getTimeManager(nameString, 1) : 0.0f;
            engine::Log::Info(std::to_string(basicTime) + " " + std::to_string(tempTime));
            tempScaler = tempTime > 0.0f ? Thousandth(1.0f - basicTime / tempTime) : 0.0f;
            engine::Log::Info(std::to_string(tempScaler) + " Time");
            timerStart = true;
        } else if (isActiveGen) {
            SetCover(false);
            const float t = clock ? clock->getTimeLeft(nameString) : 0.0f;
            if (t != 0.0f) {
                SetRunButton(false);
                SetColor(IconnBg, engine::Color::White());
                basicTime = t;
                tempScaler = tempTime > 0.0f ? Thousandth(1.0f - t / tempTime) : 0.0f;
                // The clock still has time left on a cycle the player started, so it resumes with
                // the run button off.
                timerStart = true;
            } else if (timeleftOffline != 0.0f) {
                // The record says a cycle was running and the clock has nothing left, so it ended
                // while the player was away. It is paid once, and clearing the saved time keeps
                // the next set-up from paying it again.
                OnEarningFunction(true);
                timeleftOffline = 0.0f;
                store.Save(Entry(tags::time_GenLeft), 0.0f);
            }
        } else {
            store.Save(Entry(tags::Status), false);
            isActiveGen = false;
            timerStart = false;
            SetCover(true);
        }
    } else {
        timerStart = false;
        // The cover goes on first because OnLoadDatas below lifts it again if the new record says
        // the card is active, as after a reset that leaves it unlocked.
        SetCover(true);
        SetRunButton(true);
        SetActive(fillBarAnim, false);
        SetFill(fillbar, 0.0f);
        WriteRecord();
        OnLoadDatas();
    }
    LevelText();
    SetText(textMultiplier, "x" + engine::FormatNumber(xTimesAmount, "G", GetDevice().culture()));
    TempAmount = upgradeAmount;
    tempLevel = store.Load(Entry("TempLevel"), int32_t{0});
    DrawMilestoneBar(store.Load(Entry(tags::Unlocked), int32_t{0}));
    // One refresh per card: a new set-up replaces the running one.
    m_priced = false;
    if (m_refresh) StopRoutine(m_refresh);
    m_refresh = StartRoutine(PriceRefresh());
    OnEarningFunction(false);
    // Tells OnApplicationPause that set-up is done, so a resume call with no pause before it does
    // not run set-up again.
    OnStartGame = true;
}

// ---- Prices ----------------------------------------------------------------------------------

engine::Routine GeneratorScript_OLD::PriceRefresh() {
    while (true) {
        // The wait comes first, so purchases stay blocked for this long after each set-up.
        co_await engine::WaitSeconds{kRefreshSeconds};
        RefreshStep();
    }
}

// Works out how many levels the next press buys and at what price, then updates the texts, colours
// and buttons to match the cash. If it returns early, the earlier price and count stay.
void GeneratorScript_OLD::RefreshStep() {
    engine::SaveStore& store = GetStore();
    if (!RecordExists() || !store.Exists(kTotalMoney)) return;
    const double cash = Cash();
    const double x = xTimesAmount;
    const double p = upgradeAmount;
    const double r = percentIncrease;
    if (x == 1.0) {
        mainMultiplier = 1.0;
        // upgradeAmount is the price last reached, so a single level costs one growth step more:
        // 110 after 100 at a rate of 0.1.
        TempAmount = p * (1.0 + r);
    } else {
        int32_t k = 0;
        if (cash >= 0.0) {
            double sum = 0.0;
            double term = p * (1.0 + r);
            // Ends at the first sum above the cash, at the cap, or at a term that is not positive.
            while (k < kCap) {
                term *= 1.0 + r;
                if (!(term > 0.0)) break;
                sum += term;
                ++k;
                // The level that breaks the budget is already counted in k, which is why the count
                // below is k - 1.
                if (sum > cash) break;
            }
        }
        // In MAX mode with not even one level of the series within the cash, the card falls back
        // to offering a single level, so a price is still shown.
        if (x == 0.0 && k <= 1) {
            mainMultiplier = 1.0;
            TempAmount = p * (1.0 + r);
        } else {
            // Modes 10 and 100 keep their count even when the cash is short, and the button is
            // then disabled. MAX takes what the cash covers: with p = 100, r = 0.1 and 300 in cash
            // the sums run 121, 254.1, 400.51, so k stops at 3, the count is 2 and the price
            // 254.1.
            const int32_t c = (x == 10.0 || x == 100.0) ? static_cast<int32_t>(x) : k - 1;
            mainMultiplier = c;
            TempAmount = c >= 1 ? PriceOfLevels(p, r, c) : 0.0;
        }
    }
    m_priced = true;
    SetText(textMultiplier, "x" + engine::FormatNumber(mainMultiplier, "G", GetDevice().culture()));
    SetText(upTextAmount, "$" + Money(TempAmount));
    // Unlocking with a single level costs p itself, without the growth step that an upgrade adds;
    // a larger count costs the same either way.
    const double a = mainMultiplier != 1.0 ? TempAmount : p;
    SetText(startAmountText, "$" + Money(a));
    engine::SceneObject* up = upBtn.Get();
    auto* upImage = up ? up->GetComponent<engine::Image>() : nullptr;
    auto* upButton = up ? up->GetComponent<engine::Button>() : nullptr;
    const bool canLevel = cash >= TempAmount;
    // Sent again at each refresh while the price is within reach, so receivers must accept
    // repeats. The purchase handlers close it with the same number.
    if (canLevel) GetBus().Send(messages::OnShowTutorial, engine::Payload(1));
    if (upImage) upImage->SetColor(canLevel ? readycolorBuy : kGrey);
    if (upButton) upButton->SetInteractable(canLevel);
    if (!isActiveGen) {
        const bool canUnlock = cash >= a;
        if (canUnlock) GetBus().Send(messages::OnShowTutorial, engine::Payload(2));
        engine::SceneObject* cover = lockObj.Get();
        if (auto* b = cover ? cover->GetComponent<engine::Button>() : nullptr) b->SetInteractable(canUnlock);
        engine::SceneObject* gray = cover ? cover->Find("Gray") : nullptr;
        if (auto* image = gray ? gray->GetComponent<engine::Image>() : nullptr) image->SetColor(canUnlock ? colorAvail : kGrey);
    }
}

// ---- Purchases -------------------------------------------------------------------------------

void GeneratorScript_OLD::OnUpgradeButton() {
    // Without a priced purchase the count and the price are not known: nothing is sold.
    if (!isActiveGen || !m_priced) return;
    engine::SaveStore& store = GetStore();
    const double r = store.Load(Entry("percentIncrease"), percentIncrease);
    const int32_t n = mainMultiplier == 1.0 ? 1 : Rounded(mainMultiplier);
    // The price is worked out again from the current upgradeAmount and not taken from TempAmount,
    // which can be a refresh old: a second quick press must pay the grown price. It also has to be
    // fixed before the loop, which raises upgradeAmount.
    const double price = mainMultiplier == 1.0 ? upgradeAmount * (1.0 + r) : PriceOfLevels(upgradeAmount, r, n);
    if (price > Cash()) return;
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnCloseTutorial, engine::Payload(1));
    int32_t k = store.Load(Entry(tags::Unlocked), int32_t{0});
    for (int32_t done = 0; done < n; ++done) {
        ++levelItem;
        ++tempLevel;
        DrawMilestoneBar(k);
        store.Save(Entry(tags::Level), levelItem);
        LevelText();
        // A milestone can fall in the middle of a bulk purchase. With tempLevel 9, a span of 10
        // and 3 levels bought, the first level reaches it, the count restarts at 0 and the other
        // two leave it at 2.
        if (tempLevel == Span(k)) {
            tempLevel = 0;
            // Only a milestone on the last level needs the delayed emptying; otherwise the next
            // pass redraws the bar from the restarted count.
            if (done == n - 1) StartRoutine(EmptyBarLater());
            bus.Send(generator_messages::CheckLevel(nameString), engine::Payload(0));
            // The milestone index is read again because handling the message may have moved it,
            // and the next levels must be measured against the new span.
            k = store.Load(Entry(tags::Unlocked), int32_t{0});
        }
        upgradeAmount *= 1.0 + r;
        OnEarningFunction(false);
    }
    // The whole purchase is charged in one message, matching the price checked against the cash
    // above.
    bus.Send(messages::OnDicrementMoney, engine::Payload(price));
    store.Save(Entry("TempLevel"), tempLevel);
    store.Save(Entry("AmountUpgrade"), upgradeAmount);
}

// Opens a locked card and gives it its first levels. Like OnUpgradeButton, it needs a priced count
// and enough cash before it changes anything.
void GeneratorScript_OLD::OnUnlockedButton() {
    engine::Log::Info("OnUnlockedButton");
    if (isActiveGen || !m_priced) return;
    engine::SaveStore& store = GetStore();
    const int32_t n = Rounded(mainMultiplier);
    const double a =
        mainMultiplier == 1.0 ? store.Load(Entry("LockedAmount"), upgradeAmount) : PriceOfLevels(upgradeAmount, percentIncrease, n);
    if (Cash() < a) return;
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnCloseTutorial, engine::Payload(2));
    bus.Send(messages::OnUnlockedGenerator, engine::Payload(0));
    SetCover(false);
    isActiveGen = true;
    store.Save(Entry(tags::Status), true);
    int32_t k = store.Load(Entry(tags::Unlocked), int32_t{0});
    // In mode 1 upgradeAmount is charged and left ungrown, so the first upgrade after an unlock at
    // 100 costs 110 at a rate of 0.1. The other modes walk level by level, with the same milestone
    // steps as OnUpgradeButton.
    if (std::lround(xTimesAmount) == 1) {
        bus.Send(messages::OnDicrementMoney, engine::Payload(upgradeAmount));
        ++levelItem;
        ++tempLevel;
    } else {
        for (int32_t done = 0; done < n; ++done) {
            ++levelItem;
            store.Save(Entry(tags::Level), levelItem);
            ++tempLevel;
            DrawMilestoneBar(k);
            if (tempLevel == Span(k)) {
                tempLevel = 0;
                if (done == n - 1) StartRoutine(EmptyBarLater());
                bus.Send(generator_messages::CheckLevel(nameString), engine::Payload(0));
                k = store.Load(Entry(tags::Unlocked), int32_t{0});
            }
            upgradeAmount *= 1.0 + percentIncrease;
        }
        bus.Send(messages::OnDicrementMoney, engine::Payload(a));
    }
    OnEarningFunction(false);
    store.Save(Entry("TempLevel"), tempLevel);
    store.Save(Entry(tags::Level), levelItem);
    store.Save(Entry("AmountUpgrade"), upgradeAmount);
    LevelText();
    SetText(upTextAmount, "$" + HasDecimalValue(upgradeAmount, GetDevice().culture()));
    // A manager hired while the card was locked was only recorded, so the first cycle has to be
    // started here.
    if (hasManagerGen) {
        timerStart = true;
        SetRunButton(false);
        SetColor(IconnBg, engine::Color::White());
    }
}

// ---- The cycle -------------------------------------------------------------------------------

void GeneratorScript_OLD::OnBuyButton() {
    if (!isActiveGen || timerStart) return;
    SetFill(fillbar, 0.0f);
    SetActive(fillBarAnim, false);
    timerStart = true;
    SetRunButton(false);
    SetColor(IconnBg, engine::Color::White());
    GetBus().Send(messages::OnCloseTutorial, engine::Payload(0));
}

void GeneratorScript_OLD::Update() {
    // OnSuspend reads the other way round from its name: false means the card is in the background
    // and its time stands still.
    if (!timerStart || !isActiveGen || !OnSuspend) return;
    basicTime -= GetTime().deltaTime();
    // Mirrors the time left at each frame so that a pause or quit can save it.
    timeleftOffline = basicTime;
    // Besides choosing the look of the bar, this keeps a cycle length of 0 out of the division
    // below.
    if (tempTime <= kShortCycle) {
        SetFill(fillbar, 1.0f);
        SetActive(fillBarAnim, true);
    } else {
        const float f = std::clamp(Thousandth((tempTime - basicTime) / tempTime), 0.0f, 1.0f);
        SetFill(fillbar, tempScaler + (1.0f - tempScaler) * f);
    }
    if (basicTime >= 0.0f) {
        ShowTime(basicTime);
        return;
    }
    engine::SaveStore& store = GetStore();
    // The full length comes from the record because basicTime has been counted down and a speed
    // upgrade may have changed it. Time past zero is dropped, so the next cycle starts at its full
    // length.
    tempTime = basicTime = store.Load(Entry(tags::progressTime), origTime);
    timeleftOffline = 0.0f;
    tempScaler = 0.0f;
    store.Save(Entry(tags::time_GenLeft), 0.0f);
    ShowTime(tempTime);
    // Stops the countdown until EndFill decides whether to go on, so a finished cycle is handed
    // over for payment once.
    timerStart = false;
    StartRoutine(EndFill());
}

// Pays first, then waits a moment before it clears or holds the bar. The manager flag is read from
// the record after the wait, so one hired in the meantime counts. Without a manager the run button
// comes back and the card waits for a press.
engine::Routine GeneratorScript_OLD::EndFill() {
    OnEarningFunction(true);
    co_await engine::WaitSeconds{0.1f};
    hasManagerGen = GetStore().Load(Entry(tags::HasManager), false);
    const bool full = tempTime <= kShortCycle && hasManagerGen;
    SetFill(fillbar, full ? 1.0f : 0.0f);
    SetActive(fillBarAnim, full);
    if (hasManagerGen) {
        timerStart = true;
        SetRunButton(false);
        SetColor(IconnBg, engine::Color::White());
    } else {
        SetColor(IconnBg, iconColor);
        SetRunButton(true);
    }
    ShowTime(tempTime);
}

// Leaves the filled milestone bar visible for a second before emptying it. The bar is looked up
// after the wait, as it may be gone by then.
engine::Routine GeneratorScript_OLD::EmptyBarLater() {
    co_await engine::WaitSeconds{1.0f};
    engine::SceneObject* bar = fillLevel.Get();
    if (auto* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr) rect->SetLocalScale({0.0f, rect->localScale().y});
}

// The hire is saved before the lock check, so a locked card remembers it until it is opened. A
// cycle already running is left to finish and is not restarted.
void GeneratorScript_OLD::OnHireManager() {
    hasManagerGen = true;
    GetStore().Save(Entry(tags::HasManager), true);
    if (!isActiveGen) return;
    SetRunButton(false);
    SetColor(IconnBg, engine::Color::White());
    if (!timerStart) {
        timerStart = true;
        if (tempTime <= kShortCycle) {
            SetFill(fillbar, 1.0f);
            SetActive(fillBarAnim, true);
        }
    }
}

// The new length comes from the authored one and the number of upgrades, not from the current
// length, so rounding does not build up: 8 seconds with 2 upgrades gives 8 / 4 = 2.
void GeneratorScript_OLD::OnDoubleSpeedEarning() {
    engine::SaveStore& store = GetStore();
    const int32_t n = store.Load(Entry(tags::UpgradeLevel), int32_t{0}) + 1;
    store.Save(Entry(tags::UpgradeLevel), n);
    const float length =
        nameString == kStocks ? std::pow(origTime, static_cast<float>(n + 1)) : origTime / std::pow(2.0f, static_cast<float>(n));
    if (timerStart) {
        // A running cycle keeps the share already done: with 1 of 4 seconds left, 0.75 is done, so
        // at a new length of 2 seconds 0.5 remain.
        const float done = tempTime > 0.0f ? (tempTime - basicTime) / tempTime : 0.0f;
        basicTime = length - length * done;
        tempTime = length;
    } else {
        basicTime = tempTime = length;
        ShowTime(length);
    }
    store.Save(Entry(tags::progressTime), length);
}

// Puts the starting values back, with the bonus added to the profit per level. The fields must be
// restored before the file is deleted and set-up runs: set-up then finds no record and writes a
// new one from them. If the file stayed, the old progress would be loaded again.
void GeneratorScript_OLD::OnResetAllGenerator(double bonus) {
    timerStart = false;
    levelItem = Orig_Level;
    basicCost = Orig_basicCost + bonus;
    GetStore().Save(Entry(tags::Amount), basicCost);
    basicTime = tempTime = Orig_basicTime;
    tempLevel = Orig_Level;
    upgradeAmount = Orig_upgradeAmount;
    isActiveGen = Orig_isActiveGen;
    Orig_basicCost = Orig_percentIncrease;
    unlockMultiplierOfProft = upgradeMultipliers = 0.0;
    angelMultiplier = 1.0;
    Orig_isActiveGen = nameString == kStocks;
    GetStore().DeleteFile(save_keys::GeneratorFile(nameString));
    OnSetupGenerators();
}

// The bonuses are added together and a sum of 0 counts as 1, so a card without any still earns.
// With cost 2, level 10, bonuses 3, 2 and 2 and an angel multiplier of 1, a cycle earns 2 * 10 * 7
// = 140. Calls with pay false only refresh the figure.
void GeneratorScript_OLD::OnEarningFunction(bool pay) {
    const double m = unlockMultiplierOfProft + upgradeMultipliers + adMultipliers;
    totalMultiplier = m == 0.0 ? 1.0 : m;
    earnings = angelMultiplier * (totalMultiplier * (basicCost * levelItem));
    SetText(itemAmountText, "$" + Money(earnings));
    if (pay) GetBus().Send(messages::OnIncrementMoney, engine::Payload(earnings));
}

// ---- Leaving ---------------------------------------------------------------------------------

void GeneratorScript_OLD::OnApplicationPause(bool paused) {
    if (paused) {
        if (timerStart) OnSuspend = false;
        OnStartGame = false;
        // Saved even with no cycle running, when the value is 0, so set-up finds nothing to
        // settle.
        GetStore().Save(Entry(tags::time_GenLeft), Thousandth(timeleftOffline));
        return;
    }
    if (OnStartGame) return;
    OnSuspend = true;
    // The countdown stood still in the background, so set-up runs again to take the time left from
    // the clock. A card that was idle and has no manager has nothing to catch up on.
    if (timerStart || (RecordExists() && isActiveGen && hasManagerGen)) OnSetupGenerators();
}

void GeneratorScript_OLD::OnApplicationQuit() {
    engine::Log::Info("ASSA");
    // Saves the same figure as a pause does, so the next start can tell whether a cycle was under
    // way.
    GetStore().Save(Entry(tags::time_GenLeft), Thousandth(timeleftOffline));
}

}  // namespace game
