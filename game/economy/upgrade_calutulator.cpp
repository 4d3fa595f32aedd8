/*
 * Prices a purchase of levels against a fixed cash figure and shows the result on one button and
 * one label. Start copies the three inputs into holders. Preview restores them from there on each
 * run, so the price it writes into upgradeAmount never compounds into the next frame.
 */
#include "game/economy/upgrade_calutulator.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_unit_handler.h"

namespace game {
namespace {

std::string Number(double v) { return std::to_string(v); }

}  // namespace

void UpgradeCalutulator::Start() {
    temptotalMoneyHolder = temptotalMoney;
    upgradeAmountHolder = upgradeAmount;
    percentUpgradeHolder = percentUpgrade;
    if (engine::Button* button = upBtn.Get()) button->SetInteractable(false);
}

void UpgradeCalutulator::Update() {
    if (OnStart) Preview();
}

void UpgradeCalutulator::Preview() {
    const double cash = temptotalMoney = temptotalMoneyHolder;
    const double a = upgradeAmount = upgradeAmountHolder;
    const double r = percentUpgrade = percentUpgradeHolder;
    tempMultiplier = 0;
    double price = 0.0;
    if (multiplier == 1) {
        engine::Log::Info("multiplier for x1 ");
        tempMultiplier = 1;
        price = a + a * r;
    } else {
        double x = a + a * r;
        while (x <= cash) {
            engine::Log::Info("New 1 " + Number(x * r));
            const double next = x + x * r;
            // A rate or a price that does not grow x would count for ever.
            if (!(next > x)) break;
            x = next;
            engine::Log::Info("New 2 " + Number(x));
            ++tempMultiplier;
        }
        // Here the loop's count is replaced, so its steps serve only the log: at 10 the price is a
        // * (1 + r)^11.
        if (multiplier == 10 || multiplier == 100) {
            tempMultiplier = multiplier + 1;
            price = a * std::pow(1.0 + r, multiplier + 1);
        } else {
            // With a = 100, r = 0.1 and cash 130, x goes 110, 121, 133.1: the count is 2 and the
            // price 121, the last one within the cash.
            price = tempMultiplier >= 1 ? a * std::pow(1.0 + r, tempMultiplier) : a * (1.0 + r);
        }
    }
    upgradeAmount = price;
    const bool canBuy = cash >= price;
    engine::Log::Info(canBuy ? "can buy" : "cant buy");
    if (engine::Button* button = upBtn.Get()) button->SetInteractable(canBuy);
    const MoneyUnitHandler* numbers = moneyHandler.Get();
    SetText(upText, "$" + (numbers ? numbers->GetStringForValue(price) : Number(price)));
}

}  // namespace game
