#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class MoneyUnitHandler;

// A debug preview of the next level's price from a fixed cash figure, logging its steps every
// frame while `OnStart` is set. It buys nothing.
class UpgradeCalutulator : public engine::Component, public engine::UpdatesEachFrame {
public:
    engine::Handle<MoneyUnitHandler> moneyHandler;
    engine::Handle<engine::Button> upBtn;
    engine::Handle<engine::Text> upText;
    double temptotalMoney = 0.0;
    double upgradeAmount = 0.0;
    double percentUpgrade = 0.0;
    int32_t multiplier = 1;
    bool OnStart = false;
    double temptotalMoneyHolder = 0.0, upgradeAmountHolder = 0.0, percentUpgradeHolder = 0.0;
    int32_t tempMultiplier = 0;

    // One frame's preview.
    void Preview();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
