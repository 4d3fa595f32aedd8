/*
 * Pins the investor arithmetic as plain number-in, number-out calls, with no scene or messages.
 * Lifetime earnings give 150 × √(lifetime / 1e15) investors in all; taking off the claimed total
 * and cutting to a whole number, not below zero, gives the pending count. The recount, the video
 * bonus and the reset payout are checked on top of that count.
 */
#include "game/progression/investor_count.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game_test {
using namespace game;
namespace {

// Lifetime earnings that make exactly `earned` investors in all.
double LifetimeFor(double earned) { return std::pow(earned / 150.0, 2.0) * 1e15; }

struct ClaimableCase {
    const char* name;
    double lifetime;
    double claimed;
    double pending;
};

class InvestorClaimable : public ::testing::TestWithParam<ClaimableCase> {};

// The cases at 4.44e10 and 4.45e10 sit on either side of the first investor: 150 × √0.0000444 is
// about 0.9995 and is cut to 0, while 150 × √0.0000445 is about 1.0006 and gives 1.
TEST_P(InvestorClaimable, CountsTheWholePartAfterTheClaimedTotal) {
    const ClaimableCase& c = GetParam();
    EXPECT_EQ(InvestorCount::Claimable(c.lifetime, c.claimed), c.pending);
}

INSTANTIATE_TEST_SUITE_P(
    InvestorCount, InvestorClaimable,
    ::testing::Values(ClaimableCase{"Lifetime1e15Gives150", 1e15, 0.0, 150.0}, ClaimableCase{"Lifetime4e15Gives300", 4e15, 0.0, 300.0},
                      ClaimableCase{"Lifetime1e13Gives15", 1e13, 0.0, 15.0}, ClaimableCase{"JustBelow4p44e10GivesNone", 4.44e10, 0.0, 0.0},
                      ClaimableCase{"At4p45e10GivesOne", 4.45e10, 0.0, 1.0}, ClaimableCase{"NothingEarnedGivesNone", 0.0, 0.0, 0.0},
                      // 150 − 100.5 = 49.5: the fraction of the claimed total counts before the cut.
                      ClaimableCase{"FractionOfTheClaimedTotalCounts", 1e15, 100.5, 49.0},
                      ClaimableCase{"MoreClaimedThanEarnedGivesNone", 1e15, 200.0, 0.0},
                      ClaimableCase{"After150ClaimedAbout4p03e15Gives151", 4.03e15, 150.0, 151.0},
                      ClaimableCase{"NegativeLifetimeGivesNone", -1e15, 0.0, 0.0}),
    [](const auto& test) { return std::string(test.param.name); });

struct RecountCase {
    const char* name;
    double earned;
    double claimed;
    // The count already on display before the recount, which the new count has to exceed for the
    // badge.
    double shown;
    double pending;
    bool badge;
};

class InvestorRecount : public ::testing::TestWithParam<RecountCase> {};

TEST_P(InvestorRecount, ShowsTheClaimableCountAndLightsTheBadgeOnlyPastBoth) {
    const RecountCase& c = GetParam();
    // Most cases earn a half investor extra, such as 150.5, so rounding in the power and the root
    // can't tip the cut to the next whole number. With 300.5 earned and 150 claimed, 150.5 is cut
    // to 150: above the 10 shown but only equal to the claimed total, so no badge.
    const InvestorCount::Recount r = InvestorCount::Recounted(LifetimeFor(c.earned), c.claimed, c.shown);
    EXPECT_EQ(r.pending, c.pending);
    EXPECT_EQ(r.lightBadge, c.badge);
}

// The recount shows what a reload would show (⌊F − C⌋); the badge waits until that count
// passes the whole claimed total and the count already shown.
INSTANTIATE_TEST_SUITE_P(InvestorCount, InvestorRecount,
                         ::testing::Values(RecountCase{"FirstInvestorsLightTheBadge", 150.5, 0.0, 0.0, 150.0, true},
                                           RecountCase{"SameCountAsShownLightsNothing", 150.5, 0.0, 150.0, 150.0, false},
                                           RecountCase{"AfterAClaimTheCountShowsWithoutABadge", 160.5, 150.0, 0.0, 10.0, false},
                                           RecountCase{"PassingTheClaimedTotalLightsTheBadge", 301.5, 150.0, 150.0, 151.0, true},
                                           RecountCase{"EqualToTheClaimedTotalLightsNothing", 300.5, 150.0, 10.0, 150.0, false},
                                           RecountCase{"NothingClaimableShowsZero", 100.0, 150.0, 7.0, 0.0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(InvestorCount, VideoBonusIsTwentyPercentBySinglePrecision) {
    const double bonus = InvestorCount::VideoBonus(100.0);
    // The rate is 0.2 held in single precision, which is 0.20000000298023224 as a double.
    // Computing with a double 0.2 would give exactly 20 and fail here.
    EXPECT_EQ(bonus, 20.000000298023224);
    EXPECT_EQ(100.0 + bonus, 120.000000298023224);
    EXPECT_EQ(InvestorCount::VideoBonus(0.0), 0.0);
}

TEST(InvestorCount, ResetPayoutIsTheWholeInvestorsHeldTimesTheBonusAndNeverNegative) {
    // The arguments are pending, bonus, balance, spent and percent per investor: 100 + 20 + 50 −
    // 30 is cut to 140, and 140 × 2 % gives 2.8.
    EXPECT_DOUBLE_EQ(InvestorCount::ResetPayout(100.0, 20.000000298023224, 50.0, 30.0, 2.0), 2.8);
    EXPECT_DOUBLE_EQ(InvestorCount::ResetPayout(100.0, 0.0, 0.0, 0.0, 5.0), 5.0);
    // Spent more than pending, bonus and balance together: the cards keep their authored profits.
    EXPECT_EQ(InvestorCount::ResetPayout(5.0, 0.0, 10.0, 50.0, 2.0), 0.0);
    EXPECT_EQ(InvestorCount::ResetPayout(0.0, 0.0, 0.0, 0.0, 2.0), 0.0);
}

}  // namespace
}  // namespace game_test
