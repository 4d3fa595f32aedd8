/*
 * Checks the profit formula of a card as plain arithmetic, without a scene or messages. One table
 * covers the additive term, a second covers the factors that multiply it, and the last test covers
 * level 0. The tests start from a default GeneratorProfit and set only the fields they are about,
 * so its defaults are part of the expected numbers.
 */
#include "game/economy/generator_profit.h"

#include <gtest/gtest.h>

namespace game_test {
using namespace game;
namespace {

struct AdditiveCase {
    double ad, permanent, spin, exploration;
    double term;
};

class AdditiveTermTable : public ::testing::TestWithParam<AdditiveCase> {};

// A boost or permanent factor of exactly 1 counts as none; a sum of 0 makes the term 1.
TEST_P(AdditiveTermTable, AddsTheFourFactors) {
    const AdditiveCase& c = GetParam();
    GeneratorProfit g;
    g.adBoost = c.ad;
    g.permanent = c.permanent;
    g.spin = c.spin;
    g.exploration = c.exploration;
    EXPECT_DOUBLE_EQ(g.AdditiveTerm(), c.term);
}

// In the row 1, 1, 1, 1 the ad and permanent factors drop out, while spin and exploration count
// even at 1, which gives 2. In the last row 2 and -2 cancel out, and the sum of 0 becomes 1.
INSTANTIATE_TEST_SUITE_P(GeneratorProfit, AdditiveTermTable,
                         ::testing::Values(
                             // ad, permanent, spin, exploration -> term
                             AdditiveCase{0, 0, 0, 0, 1}, AdditiveCase{1, 1, 0, 0, 1}, AdditiveCase{1, 0, 0, 0, 1},
                             AdditiveCase{0, 1, 0, 0, 1}, AdditiveCase{2, 1, 0, 0, 2}, AdditiveCase{1, 2, 0, 0, 2},
                             AdditiveCase{2, 2, 0, 0, 4}, AdditiveCase{0, 0, 1, 0, 1}, AdditiveCase{0, 0, 3, 0, 3},
                             AdditiveCase{0, 0, 0, 1, 1}, AdditiveCase{0, 0, 0, 4, 4}, AdditiveCase{1, 1, 1, 1, 2},
                             AdditiveCase{2, 1, 3, 0, 5}, AdditiveCase{2, 2, 3, 0, 7}, AdditiveCase{2, 2, 3, 4, 11},
                             AdditiveCase{0.5, 0, 0, 0, 0.5}, AdditiveCase{2, 0, -2, 0, 1}));

struct ProductCase {
    double milestone, cash, investor;
    double product;
};

class ShopFactorTable : public ::testing::TestWithParam<ProductCase> {};

// The milestone, cash-upgrade and investor-upgrade factors multiply; a shop sum of 0 reads as 1.
TEST_P(ShopFactorTable, MultipliesTheProfitOfTheLevels) {
    const ProductCase& c = GetParam();
    GeneratorProfit g;
    g.adBoost = 2.0;
    g.spin = 3.0;  // term 5
    g.milestone = c.milestone;
    g.cashUpgrade = c.cash;
    g.investorUpgrade = c.investor;
    g.baseProfit = 1.5;
    g.level = 4;
    // For the row 4, 3, 6 the product is 72, so the profit is 5 × 72 × 1.5 × 4 = 2160.
    EXPECT_DOUBLE_EQ(g.Profit(), 5.0 * c.product * 1.5 * 4.0);
}

// The last row shows that the milestone factor is taken as it is: a 0 there makes the profit 0,
// unlike a 0 in the two shop factors.
INSTANTIATE_TEST_SUITE_P(GeneratorProfit, ShopFactorTable,
                         ::testing::Values(ProductCase{1, 0, 0, 1}, ProductCase{1, 1, 1, 1}, ProductCase{2, 0, 0, 2},
                                           ProductCase{1, 3, 0, 3}, ProductCase{1, 0, 6, 6}, ProductCase{4, 3, 6, 72},
                                           ProductCase{0, 3, 6, 0}));

TEST(GeneratorProfit, LockedLevelZeroPaysNothing) {
    GeneratorProfit g;
    g.level = 0;
    EXPECT_EQ(g.Profit(), 0.0);
}

}  // namespace
}  // namespace game_test
