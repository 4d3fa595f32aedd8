#pragma once
#include <cstdint>

namespace game {

// Every factor of one cycle's profit. The first four add into one term; the three shop and
// milestone factors multiply.
struct GeneratorProfit {
    double adBoost = 1.0;          // the ad boost's factor; exactly 1 counts as none
    double permanent = 1.0;        // the permanent multiplier; exactly 1 counts as none
    double spin = 0.0;             // the spin wheel's multiplier, 0 when none runs
    double exploration = 0.0;      // the exploration multiplier, 0 when none runs
    double milestone = 1.0;        // product of the milestone factors
    double cashUpgrade = 0.0;      // summed cash-upgrade amounts; 0 counts as 1
    double investorUpgrade = 0.0;  // summed investor-upgrade amounts; 0 counts as 1
    double baseProfit = 1.0;       // profit per level per cycle
    int32_t level = 0;

    // The additive term M: 1 when the four additive factors sum to exactly 0.
    double AdditiveTerm() const;
    // A shop sum as the profit reads it.
    static double ShopFactor(double sum) { return sum == 0.0 ? 1.0 : sum; }
    // M × ((milestone × Ug × A) × (base profit × level)).
    double Profit() const;
};

}  // namespace game
