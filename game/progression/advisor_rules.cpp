/*
 * Holds the advisor's arithmetic as pure functions: pricing a run of levels and ranking five
 * costs.
 */
#include "game/progression/advisor_rules.h"

#include <cmath>

namespace game::advisor_rules {

double LevelCost(double p, double r, int32_t from, int32_t to) {
    double cost = 0.0;
    const float base = static_cast<float>(r) + 1.0f;
    // With p = 100, r = 0.5, levels 2 to 4 cost 225 + 337.5 = 562.5.
    for (int32_t j = from; j < to; ++j) cost += p * static_cast<double>(std::pow(base, static_cast<float>(j)));
    return cost;
}

Kind ChoosePopupKind(const std::array<double, 5>& c) {
    Kind chosen = None;
    if (c[0] != 0.0) chosen = Upgrade;
    if (c[1] > c[0]) chosen = Unlock;
    // Compared with the unlock cost alone: costs 50, 0, 10 choose HireManager.
    if (c[2] > c[1]) chosen = HireManager;
    if (chosen != None) return chosen;
    const bool offline = c[3] != 0.0;
    const bool chips = c[4] != 0.0;
    if (offline && chips) return c[3] < c[4] ? UpgradeOffline : UpgradeChips;
    if (offline) return UpgradeOffline;
    if (chips) return UpgradeChips;
    return None;
}

}  // namespace game::advisor_rules
