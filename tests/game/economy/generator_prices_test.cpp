#include "game/economy/generator_prices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game_test {
using namespace game;
namespace {

constexpr double kMax = 0.0;  // the MAX buy mode

// The prices of p = 100, r = 0.1: 100, 110, 121, 133.1 for levels 0 to 3.
double SumOfPrices(int from, int to, double base = 100.0) {
    double sum = 0.0;
    for (int l = from; l < to; ++l) sum += std::pow(1.1, l) * base;
    return sum;
}

TEST(GeneratorPrices, LevelPriceGrowsByTheRateAndTheAccountantCutsTenPercent) {
    const GeneratorPrices plain(100.0, 0.1);
    EXPECT_DOUBLE_EQ(plain.Price(0), 100.0);
    EXPECT_DOUBLE_EQ(plain.Price(1), 110.0);
    EXPECT_DOUBLE_EQ(plain.Price(3), 133.1);
    const GeneratorPrices accountant(100.0, 0.1, GeneratorPrices::Accountant::Hired);
    EXPECT_DOUBLE_EQ(accountant.discountedBase(), 90.0);
    EXPECT_NEAR(accountant.Price(3), 119.79, 1e-9);
    EXPECT_DOUBLE_EQ(accountant.Total(0, 3), 0.9 * plain.Total(0, 3));
}

struct PendingCase {
    const char* name;
    double mode;
    int level;
    double cash;
    CardLock lock;
    double total;
    int target;
    int count;
};

class PendingPurchaseTable : public ::testing::TestWithParam<PendingCase> {};

TEST_P(PendingPurchaseTable, PricesTheModeAtTheLevel) {
    const PendingCase& c = GetParam();
    const PendingPurchase p = GeneratorPrices(100.0, 0.1).Pending(c.mode, c.level, c.cash, c.lock);
    EXPECT_NEAR(p.total, c.total, 1e-9 * c.total);
    EXPECT_EQ(p.target, c.target);
    EXPECT_EQ(p.count, c.count);
}

// MAX buys the levels whose total stays strictly below the cash; with none affordable it
// prices one level. A locked card's target is the count it adds.
INSTANTIATE_TEST_SUITE_P(
    GeneratorPrices, PendingPurchaseTable,
    ::testing::Values(PendingCase{"MaxCash350BuysThreeFor331", kMax, 0, 350.0, CardLock::Unlocked, 331.0, 3, 3},
                      PendingCase{"MaxCash331BuysTwo", kMax, 0, 331.0, CardLock::Unlocked, 210.0, 2, 2},
                      PendingCase{"MaxCash100BuysOne", kMax, 0, 100.0, CardLock::Unlocked, 100.0, 1, 1},
                      PendingCase{"MaxCash50PricesOne", kMax, 0, 50.0, CardLock::Unlocked, 100.0, 1, 1},
                      PendingCase{"MaxNoCashPricesOne", kMax, 2, 0.0, CardLock::Unlocked, 121.0, 3, 1},
                      PendingCase{"MaxFromLevelTwo", kMax, 2, 300.0, CardLock::Unlocked, 254.1, 4, 2},
                      PendingCase{"X1", 1.0, 3, 0.0, CardLock::Unlocked, 133.1, 4, 1},
                      PendingCase{"X10AtLevelTwo", 10.0, 2, 0.0, CardLock::Unlocked, SumOfPrices(2, 12), 12, 10},
                      PendingCase{"X100AtLevelFive", 100.0, 5, 0.0, CardLock::Unlocked, SumOfPrices(5, 105), 105, 100},
                      PendingCase{"X10AtLevelZeroCountsFromOne", 10.0, 0, 0.0, CardLock::Unlocked, SumOfPrices(1, 11), 11, 10},
                      PendingCase{"LockedX1", 1.0, 0, 0.0, CardLock::Locked, 100.0, 1, 1},
                      PendingCase{"LockedX10PaysLevelsOneToTen", 10.0, 0, 0.0, CardLock::Locked, SumOfPrices(1, 11), 10, 10},
                      PendingCase{"LockedX100", 100.0, 0, 0.0, CardLock::Locked, SumOfPrices(1, 101), 100, 100},
                      PendingCase{"LockedMax", kMax, 0, 350.0, CardLock::Locked, 331.0, 3, 3},
                      PendingCase{"AdvisorCountFive", 5.0, 7, 0.0, CardLock::Unlocked, SumOfPrices(7, 12), 12, 5},
                      PendingCase{"AdvisorCountTruncates", 5.9, 7, 0.0, CardLock::Unlocked, SumOfPrices(7, 12), 12, 5}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GeneratorPrices, TotalIsZeroForAnEmptyRange) {
    const GeneratorPrices prices(100.0, 0.1);
    EXPECT_EQ(prices.Total(5, 5), 0.0);
    EXPECT_EQ(prices.Total(5, 2), 0.0);
}

// Counts and levels near the int range saturate; odd data still ends.
TEST(GeneratorPrices, HugeCountsAndOddDataSaturateAndEnd) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    const GeneratorPrices prices(100.0, 0.1);

    const PendingPurchase huge = prices.Pending(1e12, 3, 1e9, CardLock::Unlocked);
    EXPECT_EQ(huge.count, kTop);
    EXPECT_EQ(huge.target, kTop);
    EXPECT_TRUE(std::isinf(huge.total));

    // A count below one buys nothing: out of reach, the level as it is, also on a locked card.
    for (const double mode : {std::nan(""), -1.0, -1e12, 0.5, -0.5}) {
        for (const auto& [level, lock] :
             {std::pair{3, CardLock::Unlocked}, std::pair{0, CardLock::Unlocked}, std::pair{0, CardLock::Locked}}) {
            const PendingPurchase nothing = prices.Pending(mode, level, 1e9, lock);
            EXPECT_EQ(nothing.count, 0) << mode;
            EXPECT_EQ(nothing.target, lock == CardLock::Locked ? 0 : level) << mode;
            EXPECT_TRUE(std::isinf(nothing.total)) << mode;
        }
    }

    EXPECT_EQ(prices.Pending(1.0, kTop, 1e9, CardLock::Unlocked).target, kTop);
    EXPECT_EQ(prices.Pending(10.0, kTop - 3, 1e9, CardLock::Unlocked).target, kTop);

    // No growth and endless cash: the search stops at its limit instead of running forever.
    const GeneratorPrices flat(100.0, 0.0);
    EXPECT_EQ(flat.MaxCount(0, std::numeric_limits<double>::infinity()), GeneratorPrices::kMaxLevelsPerPurchase);
    EXPECT_EQ(GeneratorPrices(0.0, 0.1).MaxCount(0, 1e9), 0);
    EXPECT_EQ(prices.MaxCount(0, std::nan("")), 0);
    EXPECT_EQ(prices.MaxCount(0, -5.0), 0);
    // Endless cash with growth: the prices overflow to infinity and the search ends there.
    EXPECT_GT(prices.MaxCount(0, std::numeric_limits<double>::infinity()), 7000);
}

}  // namespace
}  // namespace game_test
