// Level and unlock purchases of a card, through its buttons and its messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/save/save_store.h"
#include "game/economy/generator_prices.h"
#include "generator_test_scene.h"

namespace game_test {
using namespace game;
namespace {

// p = 100, r = 0.1: prices 100, 110, 121, 133.1 for levels 0 to 3.
WorldSetup Cards(double cash, int minerLevel = 0) {
    // Miner is open and ETH is locked at level 0, so one world serves both level purchases and
    // unlocks.
    WorldSetup setup;
    setup.startingCash = cash;
    setup.cards.push_back({.code = "Miner", .level = minerLevel, .unlocked = true});
    setup.cards.push_back({.code = "ETH", .level = 0, .unlocked = false});
    return setup;
}

// Adds up the amounts of the charge messages sent so far, which exposes a double charge directly.
// The payloads must hold numbers, since they are dereferenced without a check.
double Charged(CardWorld& w) {
    double sum = 0.0;
    for (const auto& r : w.h().bus().Sent("OnDicrementMoney")) sum += *r.payload.AsDouble();
    return sum;
}

// Lets the price loop run its computation (every second frame).
void PriceLoop(CardWorld& w) { w.h().Step(2); }

TEST(GeneratorPurchase, ATapInTheFirstFrameBuysTheNextLevelAtItsPrice) {
    // Before the price loop's first pass the pending purchase must already be priced, or the
    // tap would set the level to 0 for nothing.
    CardWorld w(Cards(1000.0, 3));
    // Sent with no frame stepped since the world was built, so only the price set up at the start
    // can be used.
    w.Bus().Send("OnUpgrade_Button_Miner", engine::Payload(0));
    EXPECT_EQ(w.Card("Miner").levelItem, 4);
    EXPECT_NEAR(Charged(w), 133.1, 1e-9);
}

TEST(GeneratorPurchase, MaxBuysTheLevelsBelowTheCashAndTheMilestoneCheckSeesTheNewLevel) {
    CardWorld w(Cards(350.0));
    // A payload of 0 selects MAX. With 350 in cash three levels cost 100 + 110 + 121 = 331, and a
    // fourth at 133.1 would pass the cash.
    w.Bus().Send("OnUpdateMultiplier", engine::Payload(0.0));
    PriceLoop(w);
    EXPECT_EQ(w.Text("Miner", "textMultiplier"), "x3");
    EXPECT_EQ(w.Text("Miner", "textMultiplierPort"), "x3");
    EXPECT_EQ(w.Text("Miner", "upTextAmount"), "$331");
    EXPECT_EQ(w.Text("Miner", "upTextAmountPort"), "$331");
    EXPECT_TRUE(w.ButtonAt("Miner", "upBtn").enabled());
    EXPECT_GE(w.h().bus().Count("OnShowTutorial"), 1u);

    // Starts at a level no card has, so a check message that is not sent at all cannot be mistaken
    // for one sent at level 0. The listener reads the level at the moment of the message, not
    // after the tap is over.
    int levelAtCheck = -1;
    auto check = w.Bus().Listen("OnMinerCheckLevel", [&](const engine::Payload&) { levelAtCheck = w.Card("Miner").levelItem; });
    // Drops the messages of the setup, so the order compared below comes from the tap alone.
    w.h().bus().Clear();
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "upBtnPort")));
    EXPECT_EQ(w.Card("Miner").levelItem, 3);
    EXPECT_EQ(levelAtCheck, 3);
    EXPECT_EQ(w.h().store().Load("btnName_Miner?tag=Level", 0), 3);
    EXPECT_NEAR(w.Wallet().totalMoney, 19.0, 1e-9);
    EXPECT_EQ(w.Text("Miner", "levelTextPort"), "3");
    // The charge goes out before the milestone check.
    EXPECT_EQ(w.h().bus().Types({"OnTapGA_Report", "PopButton", "OnDicrementMoney", "OnCloseTutorial", "OnMinerCheckLevel"}),
              (std::vector<std::string>{"OnTapGA_Report", "PopButton", "OnDicrementMoney", "OnCloseTutorial", "OnMinerCheckLevel"}));
}

TEST(GeneratorPurchase, AnUnaffordablePurchaseDoesNothingAndAnExactOneLeavesZero) {
    CardWorld w(Cards(50.0));
    w.Bus().Send("OnUpdateMultiplier", engine::Payload(0.0));
    PriceLoop(w);
    EXPECT_EQ(w.Text("Miner", "textMultiplier"), "x1");
    EXPECT_EQ(w.Text("Miner", "upTextAmount"), "$100");
    EXPECT_FALSE(w.ButtonAt("Miner", "upBtn").enabled());
    w.h().bus().Clear();
    // The message bypasses the disabled button, so the purchase has to compare price and cash
    // itself. Nothing is charged and no PopButton is sent.
    w.Bus().Send("OnUpgrade_Button_Miner", engine::Payload(0));
    EXPECT_EQ(w.Card("Miner").levelItem, 0);
    EXPECT_EQ(w.h().bus().Count("PopButton"), 0u);
    EXPECT_EQ(w.h().bus().Count("OnDicrementMoney"), 0u);

    // Set directly on the wallet, so the price loop must run before the button turns on. No level
    // costs strictly less than 100, so MAX falls back to pricing one, and cash equal to that price
    // is enough to buy it.
    w.Wallet().totalMoney = 100.0;
    PriceLoop(w);
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "upBtn")));
    EXPECT_EQ(w.Card("Miner").levelItem, 1);
    EXPECT_EQ(w.Wallet().totalMoney, 0.0);
}

// Mended: the purchase used to leave the pending purchase as it was until the price loop's
// next pass, so a second purchase in between charged again for the same target level.
TEST(GeneratorPurchase, ASecondPurchaseBeforeTheNextPriceLoopBuysTheNextLevel) {
    CardWorld w(Cards(1000.0));
    PriceLoop(w);
    w.Bus().Send("OnUpgrade_Button_Miner", engine::Payload(0));
    // No frame lies between the two messages. The first must reprice the pending purchase itself,
    // which makes the charges 100 + 110 and leaves 121 for the third level.
    w.Bus().Send("OnUpgrade_Button_Miner", engine::Payload(0));
    EXPECT_EQ(w.Card("Miner").levelItem, 2);
    EXPECT_DOUBLE_EQ(Charged(w), 210.0);
    EXPECT_DOUBLE_EQ(w.Card("Miner").upgrade_AmountBuy, 121.0);
}

// Mended: a buy mode below one made a level purchase lower the level (1 became 0 for nothing).
TEST(GeneratorPurchase, ABuyModeBelowOneBuysNothing) {
    // A negative count, a fraction that truncates to 0 and a large negative one.
    for (const double mode : {-1.0, 0.5, -100.0}) {
        CardWorld w(Cards(1000.0, 1));
        w.Bus().Send("OnUpdateMultiplier", engine::Payload(mode));
        PriceLoop(w);
        EXPECT_FALSE(w.ButtonAt("Miner", "upBtn").enabled()) << mode;
        w.Bus().Send("OnUpgrade_Button_Miner", engine::Payload(0));
        // The locked card goes through its own path, so it is tried in the same mode.
        w.Bus().Send("OnUnlocked_Button_ETH", engine::Payload(0));
        EXPECT_EQ(w.Card("Miner").levelItem, 1) << mode;
        EXPECT_EQ(w.h().store().Load("btnName_Miner?tag=Level", 0), 1) << mode;
        EXPECT_FALSE(w.Card("ETH").isActiveGen) << mode;
        EXPECT_EQ(Charged(w), 0.0) << mode;
    }
}

// Mended: an unlock message for a card already open charged again and reset its level.
TEST(GeneratorPurchase, UnlockingAnOpenCardAgainChargesNothing) {
    CardWorld w(Cards(1000.0));
    PriceLoop(w);
    EXPECT_TRUE(w.h().Active(CardPath("ETH", "lockObj")));
    EXPECT_TRUE(w.ButtonAt("ETH", "lockObjPort").interactable());
    EXPECT_EQ(w.Text("ETH", "startAmountTextPort"), "$100");
    ASSERT_TRUE(w.h().Click(CardPath("ETH", "lockObj")));
    EXPECT_TRUE(w.Card("ETH").isActiveGen);
    EXPECT_EQ(w.Card("ETH").levelItem, 1);
    EXPECT_FALSE(w.h().Active(CardPath("ETH", "lockObj")));
    EXPECT_FALSE(w.h().Active(CardPath("ETH", "lockObjPort")));
    EXPECT_EQ(w.h().bus().Last("OnSendAnalytics_Orvask")->payload, engine::Payload(std::vector<std::string>{"Unlocked", "ETH Inc."}));
    EXPECT_DOUBLE_EQ(Charged(w), 100.0);

    // The card is open by now: neither the direct unlock nor the advisor's may charge or change
    // the level.
    w.Bus().Send("OnUnlocked_Button_ETH", engine::Payload(0));
    w.Bus().Send("OnAdvisorUnlockETH", engine::Payload(10.0));
    // The advisor acts after a short delay, so time must pass before its silence proves anything.
    w.h().StepSeconds(0.5f);
    EXPECT_EQ(w.Card("ETH").levelItem, 1);
    EXPECT_DOUBLE_EQ(Charged(w), 100.0);
}

// Mended: an unlock outside x1 set the level to the count bought, dropping the levels the
// locked card held; the held levels are kept and the count added, for the price charged.
TEST(GeneratorPurchase, AnUnlockAddsItsLevelsToTheLevelsHeld) {
    const GeneratorPrices prices(100.0, 0.1);
    {
        CardWorld w(Cards(1e6));
        // Levels can be added to a card that is still locked; it holds 3 and stays closed.
        w.Bus().Send("OnLevelUpgrade_ETH_Level", engine::Payload(3.0));
        EXPECT_EQ(w.Card("ETH").levelItem, 3);
        EXPECT_FALSE(w.Card("ETH").isActiveGen);
        w.Bus().Send("OnUpdateMultiplier", engine::Payload(10.0));
        PriceLoop(w);
        // Ten levels on top of the three held are priced from level 3 up to, but not including,
        // 13, and the unlock then opens the card at 13.
        EXPECT_DOUBLE_EQ(w.Card("ETH").upgrade_AmountBuy, prices.Total(3, 13));
        ASSERT_TRUE(w.h().Click(CardPath("ETH", "lockObjPort")));
        EXPECT_EQ(w.Card("ETH").levelItem, 13);
        EXPECT_DOUBLE_EQ(Charged(w), prices.Total(3, 13));
    }
    {
        // Kept: from level 0, x10 pays levels 1 to 10 and opens at level 10.
        CardWorld w(Cards(1e6));
        w.Bus().Send("OnUpdateMultiplier", engine::Payload(10.0));
        PriceLoop(w);
        ASSERT_TRUE(w.h().Click(CardPath("ETH", "lockObj")));
        EXPECT_EQ(w.Card("ETH").levelItem, 10);
        EXPECT_DOUBLE_EQ(Charged(w), prices.Total(1, 11));
    }
}

TEST(GeneratorPurchase, ALockedCardShowsWhetherItsUnlockIsAffordable) {
    // One short of the unlock price of 100.
    CardWorld w(Cards(99.0));
    PriceLoop(w);
    auto* cover = w.h().Find(CardPath("ETH", "lockObj"))->GetComponent<engine::Image>();
    EXPECT_FALSE(w.ButtonAt("ETH", "lockObj").interactable());
    EXPECT_EQ(cover->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    w.h().bus().Clear();
    // The tap sounds even though it buys nothing.
    w.Card("ETH").OnUnlockItem();
    EXPECT_EQ(w.h().bus().Last("PopButton")->payload, engine::Payload(8));
    EXPECT_FALSE(w.Card("ETH").isActiveGen);
    EXPECT_EQ(w.h().bus().Count("OnDicrementMoney"), 0u);

    w.Wallet().totalMoney = 100.0;
    PriceLoop(w);
    // Cash equal to the price is enough: the cover takes the card's available colour and the
    // tutorial message follows.
    EXPECT_TRUE(w.ButtonAt("ETH", "lockObj").interactable());
    EXPECT_EQ(cover->color(), w.Card("ETH").colorAvail);
    EXPECT_EQ(w.h().bus().Last("OnShowTutorial")->payload, engine::Payload(2));
}

TEST(GeneratorPurchase, TheAdvisorBuysItsCountAndTheBuyModeComesBack) {
    const GeneratorPrices prices(100.0, 0.1);
    CardWorld w(Cards(1e6, 4));
    w.Bus().Send("OnUpdateMultiplier", engine::Payload(100.0));
    PriceLoop(w);
    // The advisor asks for five levels while the buy mode is x100. Its count stands in for the
    // mode until the purchase is done.
    w.Bus().Send("OnAdvisorUpgradeMiner", engine::Payload(5.0));
    w.h().StepSeconds(0.2f);
    // Nothing is bought yet after 0.2 s; by 0.4 s the five levels are there, 4 to 9.
    EXPECT_EQ(w.Card("Miner").levelItem, 4);
    w.h().StepSeconds(0.2f);
    EXPECT_EQ(w.Card("Miner").levelItem, 9);
    EXPECT_DOUBLE_EQ(Charged(w), prices.Total(4, 9));
    // The player's own mode must return, or later taps would go on buying in fives.
    EXPECT_EQ(w.Card("Miner").xTimesAmount, 100.0);
    EXPECT_FALSE(w.Card("Miner").AdvisortUpgrade);
    PriceLoop(w);
    EXPECT_EQ(w.Text("Miner", "textMultiplier"), "x100");
}

TEST(GeneratorPurchase, TheAccountantCutsTheNextPricesByATenth) {
    CardWorld w(Cards(0.0, 3));
    PriceLoop(w);
    // Prices are shown even with an empty wallet.
    EXPECT_EQ(w.Text("Miner", "upTextAmount"), "$133.10");
    w.Bus().Send("OnHireAccountantMiner", engine::Payload(0));
    EXPECT_TRUE(w.h().store().Load("btnName_Miner?tag=HasAccountant", false));
    PriceLoop(w);
    EXPECT_EQ(w.Text("Miner", "upTextAmount"), "$119.79");
    // The discount is applied when a price is worked out (133.10 × 0.9 = 119.79) and is not
    // written into the base price, which stays at 100.
    EXPECT_EQ(w.Card("Miner").upgradeAmount, 100.0);
}

TEST(GeneratorPurchase, AManagerHiredBeforeTheUnlockStartsTheFirstCycleAtOnce) {
    CardWorld w(Cards(1000.0));
    // The hire is remembered for the locked card, but no cycle may start until it opens.
    w.Bus().Send("OnHireManagerETH", engine::Payload(0));
    EXPECT_FALSE(w.Card("ETH").timerStart);
    PriceLoop(w);
    ASSERT_TRUE(w.h().Click(CardPath("ETH", "lockObj")));
    EXPECT_TRUE(w.Card("ETH").timerStart);
    EXPECT_FALSE(w.ButtonAt("ETH", "buyBtn").enabled());
    // Long enough for the first cycle to pay and too short for a second.
    w.h().StepSeconds(3.05f);
    EXPECT_EQ(w.Payouts(), 1u);
}

// Mended: counts and levels that do not fit an int saturate instead of being undefined.
TEST(GeneratorPurchase, HugeCountsAndLevelsSaturate) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    // The cash is huge on purpose, so that a refused purchase below cannot be put down to a small
    // balance.
    CardWorld w(Cards(1e300, 1));
    // The message adds to the level, and 1 + 1e12 is far beyond an int, so the level stops at the
    // largest one.
    w.Bus().Send("OnLevelUpgrade_Miner_Level", engine::Payload(1e12));
    EXPECT_EQ(w.Card("Miner").levelItem, kTop);
    w.Bus().Send("OnLevelUpgrade_Miner_Level", engine::Payload(5.0));
    EXPECT_EQ(w.Card("Miner").levelItem, kTop);
    // A value that is not a number leaves the level as it was.
    w.Bus().Send("OnLevelUpgrade_Miner_Level", engine::Payload(std::nan("")));
    EXPECT_EQ(w.Card("Miner").levelItem, kTop);
    EXPECT_EQ(w.h().store().Load("btnName_Miner?tag=Level", 0), kTop);

    w.Bus().Send("OnUpdateMultiplier", engine::Payload(1e20));
    PriceLoop(w);
    EXPECT_EQ(w.Text("Miner", "textMultiplier"), "x2147483647");
    EXPECT_EQ(w.Card("Miner").levelTemp_LeveUp, kTop);
    // At the top level there is nothing left to add, so the purchase must not charge for it
    // either.
    w.Bus().Send("OnUpgrade_Button_Miner", engine::Payload(0));
    EXPECT_EQ(w.Card("Miner").levelItem, kTop);
    EXPECT_EQ(w.h().bus().Count("OnDicrementMoney"), 0u);

    // A negative zero buy mode is MAX.
    w.Bus().Send("OnUpdateMultiplier", engine::Payload(-0.0));
    // Negative zero compares equal to zero, so only the sign bit tells whether the mode was stored
    // as plain 0.
    EXPECT_FALSE(std::signbit(w.Card("Miner").xTimesAmount));
}

}  // namespace
}  // namespace game_test
