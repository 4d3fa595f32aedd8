/*
 * Exercises the shop whose upgrades are paid for in godfathers, inside a ShopWorld made from a
 * table of rows and a balance. StepToSetup prepares the cards, and StepPass runs the check that
 * colours them, fills QuickBuyList and reports the result on the bus. A single purchase goes
 * through OnUpProfit, which tests the price and asks, and OnAcceptSpendProgrammer, which pays;
 * OnBuyNumberToUpgrade works through the quick list instead. Purchases are kept as flags in
 * StatusList, from which the sums in GenMultipliers can be rebuilt after a restart. Tests of the
 * quick list therefore need both steps, in that order.
 */
#include "game/progression/angel_up_grade_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "upgrade_world.h"

namespace game_test {
using namespace game;
namespace {

using game_test::ShopWorld;

// A missing record or a payload of another type becomes an empty list, so the caller's comparison
// fails normally instead of dereferencing null.
std::vector<double> Doubles(const harness::BusRecorder::Record* r) {
    const std::vector<double>* d = r ? r->payload.AsDoubles() : nullptr;
    return d ? *d : std::vector<double>{};
}

// Shorthand for worlds where only the investor rows and the godfather balance matter. A row reads
// as price, effect code and amount.
ShopWorld Investors(CatalogueTable rows, double godfathers, std::string scene = "MainScene") {
    return ShopWorld{{std::move(scene), {}, std::move(rows), 0, godfathers}};
}

TEST(AngelShop, TheCheckColoursCumulativelyWhileATapTestsItsCardAlone) {
    ShopWorld w{{"MainScene", {}, {{60, 0, 3}, {50, 2, 3}, {30, 4, 3}}, 0, 100}};
    w.StepToSetup();
    w.StepPass();
    // The check keeps a running total against 100: 60 fits, 60 + 50 = 110 does not and is skipped,
    // 60 + 30 = 90 fits. A card that is too dear does not end the pass.
    EXPECT_EQ(w.Angel().QuickBuyList, (std::vector<int32_t>{0, 2}));
    // The first number is a flag, not a count: it is 1 here for two cards. The second is the total
    // price of the listed cards.
    EXPECT_EQ(Doubles(w.h().bus().Last("OnChangeStatusBuy_Angle")), (std::vector<double>{1, 90}));
    auto colour = [&](size_t i) { return w.h().Find(w.AngelCardPath(i) + "/BuyBtn")->GetComponent<engine::Image>()->color(); };
    EXPECT_EQ(colour(0), game_test::kAvail);
    EXPECT_EQ(colour(1), game_test::kNotAvail);
    EXPECT_EQ(colour(2), game_test::kAvail);
    EXPECT_EQ(w.h().Text(std::string(game_test::kAngelShop) + "/Balance"), "Total Godfather 100");
    // The second card alone is affordable: its tap asks for confirmation.
    ASSERT_TRUE(w.h().Click(w.AngelCardPath(1) + "/BuyBtn"));
    EXPECT_TRUE(w.h().Active(std::string(game_test::kAngelShop) + "/Popup"));
    EXPECT_EQ(w.h().Text(std::string(game_test::kAngelShop) + "/PopupPort/InvestorsYesNoBg/Text03"),
              " Are you sure you want to spend 50 Godfather for this upgrade?");
    w.Angel().OnAcceptSpendProgrammer();
    EXPECT_EQ(w.Balance(), 50);
    EXPECT_FALSE(w.h().Active(std::string(game_test::kAngelShop) + "/Popup"));
    EXPECT_EQ(w.Angel().StatusList, (std::vector<bool>{false, true, false}));
}

TEST(AngelShop, AnUnaffordableTapIsRefused) {
    // One godfather short of the price, which pins the limit from below.
    ShopWorld w = Investors({{60, 0, 3}}, 59);
    w.StepToSetup();
    w.Angel().OnUpProfit(0);
    EXPECT_EQ(*w.h().bus().Last("PopButton")->payload.AsInt(), 2);
    EXPECT_FALSE(w.h().Active(std::string(game_test::kAngelShop) + "/Popup"));
}

// Ten cards are on offer at a time. Buying row 0 takes it out of ArrayTocheck and lets row 10 in,
// so the list now starts at 1 and still holds ten.
TEST(AngelShop, BuyingTheFirstCardBringsTheEleventhIn) {
    CatalogueTable rows;
    for (int i = 0; i < 12; ++i) rows.push_back({1, 0, 3});
    ShopWorld w = Investors(rows, 100);
    w.StepToSetup();
    EXPECT_FALSE(w.AngelCardShown(10));
    w.Angel().OnUpProfit(0);
    w.Angel().OnAcceptSpendProgrammer();
    EXPECT_FALSE(w.AngelCardShown(0));
    EXPECT_TRUE(w.AngelCardShown(10));
    EXPECT_EQ(w.Angel().ArrayTocheck.front(), 1);
    EXPECT_EQ(w.Angel().ArrayTocheck.size(), 10u);
}

TEST(AngelShop, EachKindOfRowHasItsEffect) {
    ShopWorld w = Investors({{1, 20, 3}, {1, 20, 3}, {1, 31, 25}, {1, 22, 2}, {1, 2, 7.777777}, {1, 26, 5}}, 100);
    w.StepToSetup();
    const double base = w.Card("Miner").earningsPerCycle;
    // Picks the row directly and confirms, bypassing the tap and its price test. The bus is
    // cleared first, so what a test reads afterwards belongs to this purchase alone.
    auto buy = [&](int32_t i) {
        w.h().bus().Clear();
        w.Angel().NumToUpgrade = i;
        w.Angel().OnAcceptSpendProgrammer();
    };
    buy(0);
    // Code 20 addresses all the generators, so the message goes out once for each of them.
    EXPECT_EQ(w.h().bus().Types({"OnAngelMultiplierMiner", "OnAngelMultiplierETH", "OnAngelMultiplierPizza"}),
              (std::vector<std::string>{"OnAngelMultiplierMiner", "OnAngelMultiplierETH", "OnAngelMultiplierPizza"}));
    EXPECT_EQ(*w.h().bus().Last("OnAngelMultiplierETH")->payload.AsDouble(), 3);
    buy(1);
    // Amounts add up instead of multiplying: two rows of 3 give 6, not 9. The card's earnings
    // follow that sum, counted from the base read before the first purchase.
    EXPECT_EQ(w.Angel().GenMultipliers[0], 6.0f);
    EXPECT_EQ(w.Card("Miner").earningsPerCycle, base * 6);
    buy(2);
    ASSERT_NE(w.h().bus().Last("OnLevelUpgrade_ETH_Level"), nullptr);
    EXPECT_EQ(*w.h().bus().Last("OnLevelUpgrade_ETH_Level")->payload.AsDouble(), 25);
    // Granting levels leaves the multiplier sum of ETH as it was.
    EXPECT_EQ(w.Angel().GenMultipliers[1], 6.0f);
    buy(3);
    EXPECT_EQ(*w.h().bus().Last("OnUpgradePerBonus")->payload.AsDouble(), 2);
    buy(4);
    // The sum is kept in single precision, hence the float literal, while the message below still
    // carries the amount as a double.
    EXPECT_EQ(w.Angel().GenMultipliers[1], 6.0f + 7.777777f);
    EXPECT_EQ(*w.h().bus().Last("OnAngelMultiplierETH")->payload.AsDouble(), 7.777777);
    buy(5);  // no target: paid for, nothing else
    EXPECT_EQ(w.h().bus().Count("OnDicrementAngel"), 1u);
    EXPECT_EQ(w.h().bus().Types({"OnAngelMultiplierMiner", "OnUpgradePerBonus"}), std::vector<std::string>{});
    // Counts all six purchases, including the one without a target.
    EXPECT_EQ(w.Angel().numUpgrade, 6);
    EXPECT_EQ(w.h().store().Load("TotalAngelUnlock_MainScene", 0), 6);
}

// The balance is 0, so labels and icons are filled in whether or not a card can be paid for. The
// row that grants levels is expected to have an empty effect text, and only the row for a single
// generator shows that generator's icon.
TEST(AngelShop, CardsNameTheirEffectAndPrice) {
    ShopWorld w = Investors({{10000, 20, 3}, {100000, 22, 2}, {2.5e7, 31, 10}, {5, 2, 13.11}}, 0);
    w.StepToSetup();
    struct Case {
        size_t card;
        const char* effect;
        const char* icon;
    };
    for (const Case& c : {Case{0, "All Profits x3", "*"}, Case{1, "Godfather Effectiveness +2%", "*"}, Case{2, "", "*"},
                          Case{3, "ETH Inc. Profits x13.11", "B"}}) {
        EXPECT_EQ(w.h().Text(w.AngelCardPath(c.card) + "/Black/Text01"), c.effect);
        EXPECT_EQ(w.h().Find(w.AngelCardPath(c.card) + "/Icon/Icon")->GetComponent<engine::Image>()->sprite(), c.icon);
    }
    EXPECT_EQ(w.h().Text(w.AngelCardPath(3) + "/Black/Text02"), " 5 Godfather");
}

TEST(AngelShop, ReenteringTheWorldRebuildsTheSums) {
    ShopWorld w = Investors({{1, 20, 3}, {1, 0, 5}, {1, 31, 10}}, 10);
    w.StepToSetup();
    for (int32_t i : {0, 1, 2}) {
        w.Angel().NumToUpgrade = i;
        w.Angel().OnAcceptSpendProgrammer();
    }
    w.Restart();
    // Still zero here: the sums are not saved themselves but added up again from the bought rows
    // during setup.
    EXPECT_EQ(w.Angel().GenMultipliers[0], 0.0f);
    w.StepToSetup();
    // Generator 0 gets 3 from the row for all and 5 from its own, together 8; generator 1 gets
    // only the 3.
    EXPECT_EQ(w.Angel().GenMultipliers[0], 8.0f);
    EXPECT_EQ(w.Angel().GenMultipliers[1], 3.0f);
    EXPECT_EQ(w.Angel().numUpgrade, 3);
    EXPECT_EQ(w.h().bus().Count("OnLevelUpgrade_ETH_Level"), 0u);  // levels are not granted again
}

TEST(AngelShop, TheResetOffersTheFirstRowsAgainWithZeroSums) {
    ShopWorld w = Investors({{1, 20, 3}, {1, 0, 5}}, 10);
    w.StepToSetup();
    w.Angel().OnUpProfit(0);
    w.Angel().OnAcceptSpendProgrammer();
    w.h().engine().GetBus().Send("OnResetAllDataAngle", engine::Payload(0));
    EXPECT_EQ(w.Angel().StatusList, (std::vector<bool>{false, false}));
    EXPECT_EQ(w.Angel().GenMultipliers[0], 0.0f);
    // The default of -1 tells a saved 0 from a missing key, so the reset must have written the
    // count.
    EXPECT_EQ(w.h().store().Load("TotalAngelUnlock_MainScene", -1), 0);
    EXPECT_TRUE(w.AngelCardShown(0));
    w.h().bus().Clear();
    // The reset sets the cards up a second time. Had that added another click handler to the
    // button, one tap would be reported twice.
    ASSERT_TRUE(w.h().Click(w.AngelCardPath(0) + "/BuyBtn"));
    EXPECT_EQ(w.h().bus().Count("OnTapGA_Report"), 1u);  // bound once
}

TEST(AngelShop, BadgeTwelveLightsForCardsThatTurnAffordable) {
    ShopWorld w = Investors({{10, 0, 3}}, 0);
    w.StepToSetup();
    w.StepPass();
    EXPECT_EQ(Doubles(w.h().bus().Last("OnChangeStatusBuy_Angle")), (std::vector<double>{0, 0}));
    EXPECT_EQ(*w.h().bus().Last("OnTriggerMenuNotifyOff")->payload.AsInt(), 12);
    w.SetBalance(10);  // a claim
    w.StepPass();
    w.StepPass();
    size_t on = 0;
    // Other badges use the same message, so only payload 12 is counted. Two passes ran after the
    // balance rose, yet one message is expected: the badge is lit when a card turns affordable,
    // not on each pass.
    for (const auto& r : w.h().bus().Sent("OnTriggerMenuNotifyOn")) on += r.payload.AsInt() == 12 ? 1 : 0;
    EXPECT_EQ(on, 1u);
}

// ---- Mends ----------------------------------------------------------------------------------

TEST(AngelShop, ABuyAllRightAfterAConfirmedPurchaseDoesNotBuyThatRowAgain) {
    // All three rows fit, as 40 + 30 + 20 = 90. Confirming row 0 leaves 60, and the buy-all then
    // pays 30 and 20, ending at 10. Buying row 0 twice would show as a multiplier of 6 instead of
    // 3.
    ShopWorld w = Investors({{40, 20, 3}, {30, 31, 10}, {20, 22, 2}}, 100);
    w.StepToSetup();
    w.StepPass();
    ASSERT_EQ(w.Angel().QuickBuyList, (std::vector<int32_t>{0, 1, 2}));
    w.Angel().OnUpProfit(0);
    w.Angel().OnAcceptSpendProgrammer();
    w.h().bus().Clear();
    w.Angel().OnBuyNumberToUpgrade();
    EXPECT_EQ(w.h().bus().Count("OnDicrementAngel"), 2u);
    EXPECT_EQ(w.Balance(), 10);
    EXPECT_EQ(w.Angel().GenMultipliers[0], 3.0f);
    EXPECT_EQ(w.h().bus().Count("OnLevelUpgrade_ETH_Level"), 1u);
    EXPECT_EQ(w.Angel().numUpgrade, 3);
}

TEST(AngelShop, ABuyAllTestsTheBalanceBeforeEachRow) {
    ShopWorld w = Investors({{40, 0, 3}, {30, 2, 3}}, 100);
    w.StepToSetup();
    w.StepPass();
    // The list was made at a balance of 100, where 40 + 30 fits. With 50 the first row leaves 10,
    // which no longer covers the 30 of the second, so that one stays unbought.
    w.SetBalance(50);  // spent elsewhere since the check
    w.h().bus().Clear();
    w.Angel().OnBuyNumberToUpgrade();
    EXPECT_EQ(w.h().bus().Count("OnDicrementAngel"), 1u);
    EXPECT_EQ(w.Balance(), 10);
    EXPECT_EQ(w.Angel().StatusList, (std::vector<bool>{true, false}));
}

TEST(AngelShop, ABuyAllWithAnEmptyListEndsAndTheCheckGoesOn) {
    ShopWorld w = Investors({{40, 0, 3}}, 0);
    w.StepToSetup();
    w.StepPass();
    ASSERT_TRUE(w.Angel().QuickBuyList.empty());
    w.Angel().OnBuyNumberToUpgrade();
    // The flag marks a buy-all in progress. It has to drop even when there was nothing to buy, or
    // the later check and the next buy-all would be held up.
    EXPECT_FALSE(w.Angel().OnQuickUpgrade);
    w.SetBalance(40);
    w.h().bus().Clear();
    w.StepPass();
    EXPECT_EQ(Doubles(w.h().bus().Last("OnChangeStatusBuy_Angle")), (std::vector<double>{1, 40}));
    EXPECT_EQ(w.h().bus().Count("OnTriggerMenuNotifyOn"), 1u);
    // A second buy-all is not refused as one still running.
    w.h().bus().Clear();
    w.Angel().OnBuyNumberToUpgrade();
    EXPECT_EQ(w.h().bus().Count("OnDicrementAngel"), 1u);
}

TEST(AngelShop, AReadyMessageBeforeTheCatalogueHasBuiltIsIgnored) {
    ShopWorld w = Investors({{1, 0, 3}}, 0);
    // The catalogue builds while enabling; a late message of another scene finds this one built,
    // so simulate a catalogue that has not built yet.
    auto& list = *w.h().Find(game_test::kAngelShop)->GetComponent<AngelUpgradeList>();
    // While this is false the ready message must leave the shop untouched; the empty cost list
    // below shows that nothing was read from the catalogue.
    list.listsBuilt = false;
    w.h().engine().GetBus().Send("OnRefreshAngelUpgrades", engine::Payload(0));
    EXPECT_TRUE(w.Angel().upgradeCost.empty());
    list.listsBuilt = true;
    w.StepToSetup();
    EXPECT_EQ(w.Angel().upgradeCost, (std::vector<double>{1}));
}

// Two cards meet a saved list of one flag and one of four. The short list is padded with false,
// giving true, false; the long one is cut after two, giving false, true.
TEST(AngelShop, ASavedFlagListOfAnotherLengthIsFittedToTheCards) {
    for (const auto& saved : {std::vector<bool>{true}, std::vector<bool>{false, true, false, true}}) {
        ShopWorld w = Investors({{1, 0, 3}, {1, 2, 3}}, 0);
        w.h().store().Save("AngelUpgradeList_MainScene", saved);
        w.Restart();
        // The modulo keeps the index inside a one-element list, and the size test then turns that
        // borrowed value into false.
        const std::vector<bool> expected = {saved[0], saved[1 % saved.size()] && saved.size() > 1};
        EXPECT_EQ(w.Angel().StatusList, expected);
        // The fitted list is also written back, so the store no longer holds the old length.
        EXPECT_EQ(w.h().store().Load("AngelUpgradeList_MainScene", std::vector<bool>{}), expected);
    }
}

}  // namespace
}  // namespace game_test
