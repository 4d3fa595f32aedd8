/*
 * Checks two rules of the advisor as plain functions, without a scene or harness: what a run of
 * levels costs, and which kind of advice the popup shows for five given costs.
 */
#include "game/progression/advisor_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game_test {
using namespace game;
using namespace game::advisor_rules;
namespace {

TEST(AdvisorRules, LevelCostSumsSinglePrecisionPowers) {
    const double expected = 10.0 * static_cast<double>(std::pow(1.07f, 3.0f)) + 10.0 * static_cast<double>(std::pow(1.07f, 4.0f));
    EXPECT_EQ(LevelCost(10, 0.07, 3, 5), expected);
    EXPECT_NEAR(LevelCost(10, 0.07, 3, 5), 25.36, 0.01);
    // Not exactly the double-precision sum.
    EXPECT_NE(LevelCost(10, 0.07, 3, 5), 10 * std::pow(1.07, 3) + 10 * std::pow(1.07, 4));
    EXPECT_EQ(LevelCost(10, 0.07, 5, 5), 0.0);
    EXPECT_EQ(LevelCost(10, 0.07, 6, 5), 0.0);
}

// A cash kind wins by costing more than its predecessor, later ones overriding: in 500, 300, 400
// hiring wins because 400 exceeds 300. Diamond kinds count only when all cash costs are 0; then
// the cheaper non-zero one wins.
TEST(AdvisorRules, ThePopupsKindComparesEachCashKindWithTheOneBefore) {
    struct Case {
        std::array<double, 5> costs;
        Kind kind;
    };
    const Case cases[] = {
        {{500, 300, 400, 10, 20}, HireManager}, {{500, 800, 0, 0, 0}, Unlock},
        {{0, 0, 700, 0, 0}, HireManager},       {{500, 0, 0, 10, 10}, Upgrade},
        {{0, 0, 0, 10, 10}, UpgradeChips},  // a tie goes to the diamond row
        {{0, 0, 0, 10, 20}, UpgradeOffline},    {{0, 0, 0, 10, 0}, UpgradeOffline},
        {{0, 0, 0, 0, 50}, UpgradeChips},       {{0, 0, 0, 0, 0}, None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoosePopupKind(c.costs), c.kind)
            << c.costs[0] << " " << c.costs[1] << " " << c.costs[2] << " " << c.costs[3] << " " << c.costs[4];
    }
}

}  // namespace
}  // namespace game_test
