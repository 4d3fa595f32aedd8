/*
 * Shows what the next levels of a test card would cost. OnEnable settles the level and starts
 * PreviewLoop, which calls Compute again and again while the card is unlocked. Compute reads the
 * buy mode set by OnChangeMultiplier and the wallet's cash, sums the prices through Total, and
 * writes the text without spending anything.
 */
#include "game/economy/calculator_script.h"

#include <cmath>

#include "engine/save/save_store.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"

namespace game {
namespace {

constexpr std::string_view kTextLevel = "text_Level";
constexpr float kPreviewSeconds = 0.3f;
// A bound on the levels one preview counts, so a tiny price against a vast cash ends.
constexpr int32_t kMostLevels = 100000;

}  // namespace

void CalculatorScript::OnEnable() {
    engine::SaveStore& store = GetStore();
    // A saved level wins over the field's value; on the first run the field's value is stored
    // instead, so later runs find an entry.
    if (store.Exists(kTextLevel)) {
        current_level = store.Load(kTextLevel, int32_t{0});
    } else {
        store.Save(kTextLevel, current_level);
    }
    SetText(textLevel, std::to_string(current_level));
    // Level 0 means locked. The flag has to be set before the routine starts, because the loop
    // tests it first and ends at once on a locked card.
    isUnlock = current_level != 0;
    SetActive(cardLock, !isUnlock);
    StartRoutine(PreviewLoop());
}

engine::Routine CalculatorScript::PreviewLoop() {
    while (isUnlock) {
        co_await engine::WaitSeconds{kPreviewSeconds};
        Compute();
        co_await engine::NextFrame{};
    }
}

double CalculatorScript::Price(int32_t level) const {
    // A rate of 0.07 gives a base of 1.07, so level 2 with an upgrade_Amount of 100 costs about
    // 114.49.
    const float base = static_cast<float>(rate_percentage) + 1.0f;
    return static_cast<double>(std::pow(base, static_cast<float>(level))) * upgrade_Amount;
}

double CalculatorScript::Total(int32_t a, int32_t b) const {
    double sum = 0.0;
    for (int32_t l = a; l < b; ++l) sum += Price(l);
    return sum;
}

int32_t CalculatorScript::Affordable(double cash) const {
    // With a steady price of 10 and a cash of 30 the result is 2, because a third level would
    // bring the sum to 30, which is not below the cash.
    int32_t n = 0;
    double sum = 0.0;
    while (n < kMostLevels) {
        const double next = Price(current_level + n);
        // A price that is not positive never fills the cash.
        if (!(next > 0.0) || !(sum + next < cash)) break;
        sum += next;
        ++n;
    }
    return n;
}

void CalculatorScript::Compute() {
    const MoneyManager* wallet = moneymonager.Get();
    const double cash = wallet ? wallet->totalMoney : 0.0;
    const int32_t l = current_level;
    double total = 0.0;
    switch (multiplierNum) {
        case 1: total = Total(l, l + 1); break;
        case 10:
        case 100: total = Total(l, l + multiplierNum); break;
        // If the cash buys nothing the range is empty and the total shown is 0.
        default: total = Total(l, l + Affordable(cash)); break;
    }
    SetText(textAmount, wallet ? wallet->GetStringForValue(total) : std::string());
    SetActive(cardLock, l == 0);
}

void CalculatorScript::OnChangeMultiplier() {
    // The cycle is 1, 10, 100, 0 and back to 1. MAX is stored as 0, which Compute handles in its
    // default case.
    switch (multiplierNum) {
        case 1:
            multiplierNum = 10;
            SetText(multiplierText, "x10");
            break;
        case 10:
            multiplierNum = 100;
            SetText(multiplierText, "x100");
            break;
        case 100:
            multiplierNum = 0;
            SetText(multiplierText, "MAX");
            break;
        case 0:
            multiplierNum = 1;
            SetText(multiplierText, "x1");
            break;
        default: break;
    }
}

void CalculatorScript::updateEarning() {
    const MoneyManager* wallet = moneymonager.Get();
    SetText(textEarn, wallet ? wallet->GetStringForValue(basicCost * current_level) : std::string());
}

}  // namespace game
