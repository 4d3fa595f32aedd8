/*
 * Runs the cash upgrade shop in a small built world and checks the messages it sends, the lists it
 * keeps and what its cards show. Tests lay out rows of price, target code and amount with a
 * starting cash, step to the setup, since the shop holds no prices before it, then step passes or
 * call the buying methods. Many clear the recorded bus just before the act under test, so that
 * counts and orders cover that act alone. Purchases fill the bought flags and the sums in
 * GenMultipliers, a reset empties both, and a restart brings them back from the store.
 */
#include "game/progression/up_grade_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "upgrade_world.h"

namespace game_test {
using namespace game;
namespace {

using game_test::ShopSetup;
using game_test::ShopWorld;

// Generator rows of the three test generators (codes 0, 2, 4), "All" 20, "Investor" 22.
CatalogueTable Rows(std::initializer_list<CatalogueRow> rows) { return CatalogueTable(rows); }

// A missing record and a payload that is not a list of doubles both become an empty list, so the
// comparison in the test fails with a readable difference instead of following a null pointer.
std::vector<double> Doubles(const harness::BusRecorder::Record* r) {
    const std::vector<double>* d = r ? r->payload.AsDoubles() : nullptr;
    return d ? *d : std::vector<double>{};
}

// With 160 in cash the pass takes the card at 100, skips the one at 1000 because 60 is left, and
// still takes the one at 50. That makes two cards for 150 and leaves 10, so the count must not
// stop at the first card that is too dear.
TEST(CashShop, CountsGreedilyAndTheBuyAllBuysWhatItCounted) {
    ShopWorld w{{"MainScene", Rows({{100, 0, 3}, {1000, 2, 3}, {50, 4, 3}}), {}, 160}};
    w.StepToSetup();
    w.StepPass();
    // The first number is 1 although two cards are counted, so it is a flag and not the count. The
    // second is the joint price.
    EXPECT_EQ(Doubles(w.h().bus().Last("OnChangeStatusBuy")), (std::vector<double>{1, 150}));
    EXPECT_EQ(w.Cash().tempNumToQuickBuy, 2);
    w.h().bus().Clear();
    w.Cash().OnBuyNumberToUpgrade();
    std::vector<double> paid;
    for (const auto& r : w.h().bus().Sent("OnDicrementMoney")) paid.push_back(*r.payload.AsDouble());
    EXPECT_EQ(paid, (std::vector<double>{100, 50}));
    EXPECT_EQ(w.h().bus().Count("OnChangeStatusBuying"), 1u);
    EXPECT_EQ(w.h().bus().Count("OnTapGA_Report"), 1u);  // "AllOnBuy_Cash" only, no per-card report
    EXPECT_EQ(w.Wallet().totalMoney, 10);
    EXPECT_EQ(w.Cash().StatusList, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(w.CashCardShown(1));
}

TEST(CashShop, CashEqualToThePriceBuysAndLessIsRefused) {
    struct Case {
        double cash;
        bool bought;
    };
    for (const Case c : {Case{250000, true}, Case{249999.99, false}}) {
        ShopWorld w{{"MainScene", Rows({{250000, 0, 3}}), {}, c.cash}};
        w.StepToSetup();
        w.h().bus().Clear();
        ASSERT_TRUE(w.h().Click(w.CashCardPath(0) + "/BuyBtn"));
        EXPECT_EQ(w.Cash().StatusList[0], c.bought) << c.cash;
        EXPECT_EQ(w.h().bus().Count("OnDicrementMoney"), c.bought ? 1u : 0u);
        ASSERT_NE(w.h().bus().Last("PopButton"), nullptr);
        // PopButton goes out on both outcomes, with 1 after a purchase and 2 after a refusal.
        EXPECT_EQ(*w.h().bus().Last("PopButton")->payload.AsInt(), c.bought ? 1 : 2);
    }
}

TEST(CashShop, AmountsAddAndTheProfitFollows) {
    ShopWorld w{{"MainScene", Rows({{10, 0, 3}, {10, 0, 3}, {10, 20, 3}}), {}, 1000}};
    w.StepToSetup();
    // Read while Miner's sum is still 0, so this is the figure that the later sums multiply.
    const double base = w.Card("Miner").earningsPerCycle;
    w.Cash().OnUpProfit(0);
    w.Cash().OnUpProfit(1);
    // Amounts for one generator add up: 3 and 3 give 6, where multiplying would give 9. The "All"
    // row bought below adds its 3 to each of the three generators, which puts Miner at 9 and the
    // other two at 3.
    EXPECT_EQ(w.Cash().GenMultipliers[0], 6.0f);
    EXPECT_EQ(w.Card("Miner").earningsPerCycle, base * 6);
    w.h().bus().Clear();
    w.Cash().OnUpProfit(2);
    EXPECT_EQ(w.Cash().GenMultipliers[0], 9.0f);
    EXPECT_EQ(w.Cash().GenMultipliers[1], 3.0f);
    EXPECT_EQ(w.Cash().GenMultipliers[2], 3.0f);
    EXPECT_EQ(w.Cash().GenMultipliers[3], 0.0f);  // no generator there
    EXPECT_EQ(w.Card("Miner").earningsPerCycle, base * 9);
    EXPECT_EQ(w.h().bus().Types({"OnUpgradeMultiplierMiner", "OnUpgradeMultiplierETH", "OnUpgradeMultiplierPizza"}),
              (std::vector<std::string>{"OnUpgradeMultiplierMiner", "OnUpgradeMultiplierETH", "OnUpgradeMultiplierPizza"}));
}

TEST(CashShop, APurchaseDealsTheCardsAnewBeforeTheCashLeaves) {
    CatalogueTable rows;
    // Prices run from 10 to 21. Ten cards show at a time, so rows 0 to 9 show first, and buying
    // row 0 brings in row 10 while row 11 still waits.
    for (int i = 0; i < 12; ++i) rows.push_back({10.0 + i, 0, 3});
    ShopWorld w{{"MainScene", rows, {}, 1000}};
    w.StepToSetup();
    EXPECT_TRUE(w.CashCardShown(9));
    EXPECT_FALSE(w.CashCardShown(10));
    w.h().bus().Clear();
    w.Cash().OnUpProfit(0);
    // The order is checked, not just the presence: the cards are dealt again first, and the price
    // is taken afterwards.
    EXPECT_EQ(w.h().bus().Types({"OnRestUpgradesCash", "OnDicrementMoney"}),
              (std::vector<std::string>{"OnRestUpgradesCash", "OnDicrementMoney"}));
    EXPECT_FALSE(w.CashCardShown(0));
    EXPECT_TRUE(w.CashCardShown(10));
    EXPECT_FALSE(w.CashCardShown(11));
    EXPECT_EQ(w.Cash().shownCount, 10u);
}

TEST(CashShop, BadgeElevenLightsOncePerChangeAndGoesOutAtEachPassWithNothingAffordable) {
    ShopWorld w{{"MainScene", Rows({{100, 0, 3}, {200, 2, 3}}), {}, 0}};
    w.StepToSetup();
    auto count = [&](const char* type) {
        size_t n = 0;
        // Other messages of the same type are passed over; those carrying 11 are the ones this
        // test is about.
        for (const auto& r : w.h().bus().Sent(type)) n += r.payload.AsInt() == 11 ? 1 : 0;
        return n;
    };
    w.StepPass();
    w.StepPass();
    EXPECT_EQ(count("OnTriggerMenuNotifyOff"), 2u);
    EXPECT_EQ(count("OnTriggerMenuNotifyOn"), 0u);
    // 150 pays for the first card alone. The first of these two passes lights the badge and the
    // second, finding the same cards affordable, sends nothing. Off behaves differently: the two
    // passes without cash above sent it twice.
    w.Wallet().totalMoney = 150;
    w.StepPass();
    w.StepPass();
    EXPECT_EQ(count("OnTriggerMenuNotifyOn"), 1u);
    EXPECT_EQ(count("OnTriggerMenuNotifyOff"), 2u);
    w.Wallet().totalMoney = 300;  // the second card turns affordable
    w.StepPass();
    EXPECT_EQ(count("OnTriggerMenuNotifyOn"), 2u);
    w.Wallet().totalMoney = 0;
    w.StepPass();
    EXPECT_EQ(count("OnTriggerMenuNotifyOff"), 3u);
    EXPECT_TRUE(w.h().Find(w.CashCardPath(0, true) + "/BuyBtn")->GetComponent<engine::Image>()->color() == game_test::kNotAvail);
}

TEST(CashShop, WithEverythingBoughtAPassShowsNothingAndSendsZeros) {
    ShopWorld w{{"MainScene", Rows({{1, 0, 3}, {2, 2, 3}}), {}, 100}};
    w.StepToSetup();
    // Both cards cost 3 together out of 100, so the zeros below come from having nothing left to
    // sell and not from a lack of cash.
    w.Cash().OnUpProfit(0);
    w.Cash().OnUpProfit(1);
    w.h().bus().Clear();
    w.StepPass();
    EXPECT_EQ(Doubles(w.h().bus().Last("OnChangeStatusBuy")), (std::vector<double>{0, 0}));
    EXPECT_EQ(w.h().bus().Count("OnTriggerMenuNotifyOff"), 1u);
    EXPECT_EQ(w.Cash().shownCount, 0u);
}

TEST(CashShop, CardsNameTheirTargetAndPrice) {
    // Code 24 names no target, so its card has an empty text and no icon but still shows its
    // price. 3.1415926 is printed to seven digits as 3.141593, and 1e17 is a hundred times 1e15,
    // hence 100 Quadrillion.
    ShopWorld w{{"MainScene", Rows({{250000, 0, 3}, {1e12, 20, 3.1415926}, {1e17, 22, 0.3}, {5, 24, 4.44444444444}}), {}, 0}};
    w.StepToSetup();
    struct Case {
        size_t card;
        const char* effect;
        const char* price;
        const char* icon;
    };
    for (const Case& c : {Case{0, "Miner Inc. Profits x3", " $250,000", "A"}, Case{1, "All Profits x3.141593", " $1 Trillion", "*"},
                          Case{2, "Grand Masters Effectiveness +0.3%", " $100 Quadrillion", "*"}, Case{3, "", " $5", ""}}) {
        // Each layout has cards of its own under its own path, so the texts and the icon are
        // checked in both.
        for (bool port : {false, true}) {
            const std::string card = w.CashCardPath(c.card, port);
            EXPECT_EQ(w.h().Text(card + "/Black/Text01"), c.effect);
            EXPECT_EQ(w.h().Text(card + "/Black/Text02"), c.price);
            EXPECT_EQ(w.h().Find(card + "/Icon/Icon")->GetComponent<engine::Image>()->sprite(), c.icon);
        }
    }
}

TEST(CashShop, TheNarrowedAmountReachesTheLedger) {
    ShopWorld w{{"MainScene", Rows({{1, 22, 0.3}, {1, 20, 2.99792458}}), {}, 10}};
    w.StepToSetup();
    w.Cash().OnUpProfit(0);
    ASSERT_NE(w.h().bus().Last("OnUpgradePerBonus"), nullptr);
    // The amount passes through a 32-bit float before it is sent as a double, so the payload is
    // the widened float and not 0.3.
    EXPECT_EQ(*w.h().bus().Last("OnUpgradePerBonus")->payload.AsDouble(), 0.30000001192092896);
    EXPECT_EQ(w.Cash().GenMultipliers[0], 0.0f);  // the ledger holds the bonus
    w.Cash().OnUpProfit(1);
    EXPECT_EQ(static_cast<double>(w.Cash().GenMultipliers[0]), 2.997924566268921);
}

TEST(CashShop, TheResetClearsFlagsAndSumsAndTheFirstCardIsTheEasyBuyTargetAgain) {
    ShopWorld w{{"MainScene", Rows({{1, 0, 3}, {2, 20, 3}, {3, 2, 3}}), {}, 100}};
    w.h().store().Save("OnShowEzBuyUpgrades_MainScene", int32_t{1});
    w.StepToSetup();
    w.Cash().OnUpProfit(0);
    w.Cash().OnUpProfit(1);
    w.StepPass();
    // Cards 0 and 1 are bought, so the first one still open is card 2.
    EXPECT_EQ(w.Cash().EzNumGetNumber, 2);
    w.h().engine().GetBus().Send("OnResetAllData", engine::Payload(0));
    EXPECT_EQ(w.Cash().StatusList, (std::vector<bool>(3, false)));
    // The cleared flags must reach the store as well, or the next restart would bring the
    // purchases back.
    EXPECT_EQ(w.h().store().Load("UpgradeList_MainScene", std::vector<bool>{}), (std::vector<bool>(3, false)));
    // The fallback of -1 differs from the expected 0, so a key that was never written would fail
    // here.
    EXPECT_EQ(w.h().store().Load("TotalUpgrades_MainScene", int32_t{-1}), 0);
    for (float sum : w.Cash().GenMultipliers) EXPECT_EQ(sum, 0.0f);
    w.StepPass();
    EXPECT_EQ(w.Cash().EzNumGetNumber, 0);
    EXPECT_EQ(Doubles(w.h().bus().Last("OnChangeStatusEzBuy")), (std::vector<double>{1, 3}));
    // Each card is bound once: a tap buys one card.
    w.h().bus().Clear();
    ASSERT_TRUE(w.h().Click(w.CashCardPath(0) + "/BuyBtn"));
    EXPECT_EQ(w.h().bus().Count("OnDicrementMoney"), 1u);
}

TEST(CashShop, HasAvailableToBuyIsSetOnlyInMainSceneBeforeStepTwelve) {
    struct Case {
        const char* scene;
        bool stepDone;
        bool expected;
    };
    for (const Case& c : {Case{"MainScene", false, true}, Case{"MainScene", true, false}, Case{"Las Vegas", false, false},
                          Case{"JapanEvent", false, false}}) {
        ShopWorld w{{c.scene, Rows({{1, 0, 3}}), {}, 10}};
        // Only step 12 is answered with true. A shop that asked about another step would still set
        // the flag, and the second case would fail.
        if (c.stepDone) w.Cash().tutorialStepDone = [](int32_t step) { return step == 12; };
        w.StepToSetup();
        w.StepPass();
        EXPECT_EQ(w.Cash().hasAvailableToBuy, c.expected) << c.scene;
        // Never cleared.
        w.Wallet().totalMoney = 0;
        w.StepPass();
        EXPECT_EQ(w.Cash().hasAvailableToBuy, c.expected) << c.scene;
        // The tutorial message goes out once over the two passes in each scene, even where the
        // flag stays false.
        EXPECT_EQ(w.h().bus().Count("OnShowTutorial"), 1u) << c.scene;
    }
}

TEST(CashShop, PurchasesSurviveARestart) {
    ShopWorld w{{"MainScene", Rows({{1, 0, 3}, {2, 2, 5}}), {}, 100}};
    w.StepToSetup();
    // Only the second row is bought, with amount 5. After the restart its flag, its sum at
    // position 1 and the purchase count must all come back, and its card must stay hidden.
    w.Cash().OnUpProfit(1);
    w.Restart();
    w.StepToSetup();
    EXPECT_EQ(w.Cash().StatusList, (std::vector<bool>{false, true}));
    EXPECT_EQ(w.Cash().GenMultipliers[1], 5.0f);
    EXPECT_EQ(w.Cash().numUpgrade, 1);
    EXPECT_TRUE(w.CashCardShown(0));
    EXPECT_FALSE(w.CashCardShown(1));
}

// ---- Mends ----------------------------------------------------------------------------------

TEST(CashShop, AReadyMessageBeforeTheCatalogueHasBuiltIsIgnored) {
    // The world has not been stepped yet, so the catalogue has no lists to hand over. The early
    // message must neither fill the prices nor deal cards, and the regular setup must still work
    // afterwards.
    ShopWorld w{{"MainScene", Rows({{1, 0, 3}}), {}, 10}};
    // As a late message of the scene just left would arrive.
    w.h().engine().GetBus().Send("OnSetupCashUpgrade", engine::Payload(0));
    EXPECT_TRUE(w.Cash().upgradeCost.empty());
    EXPECT_EQ(w.h().bus().Count("OnRestUpgradesCash"), 0u);
    w.StepToSetup();
    EXPECT_EQ(w.Cash().upgradeCost, (std::vector<double>{1}));
    EXPECT_TRUE(w.CashCardShown(0));
}

TEST(CashShop, ASavedFlagListOfAnotherLengthIsFittedToTheCards) {
    struct Case {
        std::vector<bool> saved;
        std::vector<bool> expected;
    };
    // A short list is filled up with false, a long one is cut to the three cards, and an empty one
    // becomes all false.
    const std::vector<Case> cases = {
        {{true}, {true, false, false}},
        {{false, true, true, true, true}, {false, true, true}},
        {{}, {false, false, false}},
    };
    for (const Case& c : cases) {
        ShopWorld w{{"MainScene", Rows({{1, 0, 3}, {2, 2, 3}, {3, 4, 3}}), {}, 0}};
        // Written while the game is closed, as a cloud restore leaves them.
        w.h().store().Save("UpgradeList_MainScene", c.saved);
        w.Restart();
        EXPECT_EQ(w.Cash().StatusList, c.expected);
        // The fitted list is written back at once, before the setup steps, so store and memory
        // agree from the load on.
        EXPECT_EQ(w.h().store().Load("UpgradeList_MainScene", std::vector<bool>{}), c.expected);
        w.StepToSetup();
        // The sums are built from the fitted flags: the first case has card 0 bought and gives 3,
        // the other two give 0.
        EXPECT_EQ(w.Cash().GenMultipliers[0], c.expected[0] ? 3.0f : 0.0f);
    }
}

TEST(CashShop, TheEasyBuyOfferStandsOnlyWhileItsTargetIsAffordable) {
    ShopWorld w{{"MainScene", Rows({{500, 0, 3}, {50, 2, 6.66}}), {}, 100}};
    w.h().store().Save("OnShowEzBuyUpgrades_MainScene", int32_t{1});
    w.StepToSetup();
    w.StepPass();
    // The target is the first unbought card, at 500, although the second one at 50 is within the
    // 100 in cash. The offer does not move to the cheaper card; it is sent with 0 in front to mark
    // it as out of reach.
    EXPECT_EQ(w.Cash().EzNumGetNumber, 0);
    EXPECT_FALSE(w.Cash().OnEzUpgradeTool);
    EXPECT_EQ(Doubles(w.h().bus().Last("OnChangeStatusEzBuy")), (std::vector<double>{0, 3}));
    EXPECT_EQ(*w.h().bus().Last("OnChangeIconEzBuy")->payload.AsString(), "A");
    // Buying while the target is out of reach must change nothing, and must not fall back on the
    // affordable second card.
    w.Cash().OnEzBuyNumberToUpgrade();
    EXPECT_EQ(w.Cash().StatusList, (std::vector<bool>{false, false}));
    w.Wallet().totalMoney = 600;
    w.StepPass();
    EXPECT_EQ(Doubles(w.h().bus().Last("OnChangeStatusEzBuy")), (std::vector<double>{1, 3}));
    w.Cash().OnEzBuyNumberToUpgrade();
    EXPECT_EQ(w.Cash().StatusList, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace game_test
