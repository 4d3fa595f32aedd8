#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

class MoneyManager;

// A price preview on a test card: the total of the pending levels in the four buy modes, from
// the wallet's cash, refreshed every 0.3 s. It buys nothing; its level lives under "text_Level".
class CalculatorScript : public engine::Component {
public:
    engine::Handle<MoneyManager> moneymonager;
    engine::Handle<engine::Text> textAmount, textLevel, textEarn, multiplierText;
    engine::Handle<engine::SceneObject> cardLock;
    double basicCost = 0.0;
    int32_t current_level = 0;
    double upgrade_Amount = 0.0;
    double rate_percentage = 0.0;
    int32_t multiplierNum = 1;  // 1, 10, 100, or 0 for MAX
    bool isUnlock = false;

    // The price of level l: the growth power in single precision, times p.
    double Price(int32_t level) const;
    // The sum of the prices of levels a to b - 1.
    double Total(int32_t a, int32_t b) const;
    // How many levels from the current one the cash buys, their total strictly below it.
    int32_t Affordable(double cash) const;
    void Compute();

    void OnChangeMultiplier();
    void updateEarning();

protected:
    void OnEnable() override;

private:
    engine::Routine PreviewLoop();
};

}  // namespace game
