// The diamond shop of "MainScene": time warps, the permanent multiplier and the boost for
// diamonds, granted warps, store packs and prices, in both orientations.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/services/shop_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// The shop is built twice, once for each orientation, and the tests address each copy by its full
// object path. Several tests click in one copy and read the other, which holds both to the same
// shop state.
constexpr const char* kBody = "ShopScreen/LandScape/ShopPanel/Window/Window/Body";
constexpr const char* kBodyPort = "ShopScreen/Portrait/ShopPanelPort/Window/Window/Body";
constexpr const char* kQuestion = "ShopPopups/LandScape/Popups/Confirmation/Window/Body/Question";
constexpr const char* kQuestionPort = "ShopPopups/Portrait/PopupsPort/Confirmation/Window/Body/Question";

// Each test gets its own harness with "MainScene" loaded and a wallet of 25 diamonds, the balance
// that the price and total checks count from. Input goes in through clicks, bus messages or direct
// calls on the shop. Results are read back from the recorded bus messages, the popup texts and the
// wallet.
struct ShopTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    void SetUp() override {
        h.Load("MainScene");
        h.Step(2);
    }
    void Open() {
        // Needed before clicking anything on the shop panel. Tests that call Shop() directly or
        // send a bus message skip it, because offers and grants work with the panel closed.
        h.Component<game::GameManager>("Managers/GameManager").OnShowScreen(14);
        h.Step();
    }
    game::ShopManager& Shop() { return h.Component<game::ShopManager>("Managers/ShopManager"); }
    game::MoneyManager& Wallet() { return h.Component<game::MoneyManager>("Managers/MoneyManager"); }
    game::GeneratorScript& Card(const char* code) {
        return h.Component<game::GeneratorScript>(std::string("Generators/LandScape/") + code);
    }
    // Only the Miner is managed: S cash a second.
    void Manage(double earningsPerCycle, float cycle) {
        // The rate is earningsPerCycle divided by tempTime, so Manage(5.0, 2.0f) gives 2.5 a
        // second.
        game::GeneratorScript& miner = Card("Miner");
        miner.hasManagerGen = true;
        miner.earningsPerCycle = earningsPerCycle;
        miner.tempTime = cycle;
    }
    // Adds to the starting 25 instead of replacing it: GiveDiamonds(75.0) leaves 100.
    void GiveDiamonds(double diamonds) { h.engine().GetBus().Send("OnIncrementGold", engine::Payload(diamonds)); }
    // Gives nullopt when no such message was recorded, so a missing message fails the comparison
    // instead of dereferencing null. The record keeps growing until Clear, so an earlier message
    // of the same type can still be the last.
    std::optional<double> Last(const char* type) {
        const auto* sent = h.bus().Last(type);
        return sent ? sent->payload.AsDouble() : std::nullopt;
    }
    // True only when the popup is switched on in both orientations.
    bool PopupsShown(const char* name) {
        return h.Find(std::string("ShopPopups/LandScape/Popups/") + name)->activeSelf() &&
               h.Find(std::string("ShopPopups/Portrait/PopupsPort/") + name)->activeSelf();
    }
};

TEST_F(ShopTest, ASevenDayWarpPaysWhatTheManagedCardsEarnInAWeek) {
    // A week is 604,800 seconds, and 2.5 times that is 1,512,000, which the question shortens to
    // $1.51 Million.
    Manage(5.0, 2.0f);  // 2.5 a second
    Open();
    // The second of the three warps costs 25, exactly the starting balance, so this also shows
    // that a price equal to the balance is accepted.
    ASSERT_TRUE(h.Click(std::string(kBody) + "/Spend/TimeWarp1"));
    EXPECT_TRUE(PopupsShown("Confirmation"));
    EXPECT_EQ(h.Text(kQuestion), "Are you ready to spend 25 Diamond and gain $1.51 Million?");
    EXPECT_EQ(h.Text(kQuestionPort), h.Text(kQuestion));
    // Drops what opening the shop and asking the question sent, so the checks below see only what
    // Yes causes.
    h.bus().Clear();
    ASSERT_TRUE(h.Click("ShopPopups/LandScape/Popups/Confirmation/Window/Body/Answers/Yes"));
    EXPECT_EQ(Last("OnIncrementMoney"), std::optional<double>(1512000.0));
    EXPECT_EQ(Last("OnDicrementGold"), std::optional<double>(25.0));
    // The order matters here: the cash is paid before the diamonds are taken.
    EXPECT_EQ(h.bus().Types({"OnIncrementMoney", "OnDicrementGold"}), (std::vector<std::string>{"OnIncrementMoney", "OnDicrementGold"}));
    EXPECT_EQ(Wallet().TotalGold, 0.0);
    EXPECT_FALSE(PopupsShown("Confirmation"));
}

TEST_F(ShopTest, WithNoManagedCardAWarpGainsNothingAndStillCosts) {
    GiveDiamonds(100.0);
    Shop().buytimeWarp(0);
    EXPECT_EQ(h.Text(kQuestion), "Are you ready to spend 10 Diamond and gain $0?");
    // An argument of 0 is the yes answer. Calling it directly does the same job as clicking Yes.
    Shop().OnConfirmBuyWarp(0);
    // The payment message is still sent with an amount of zero.
    EXPECT_EQ(Last("OnIncrementMoney"), std::optional<double>(0.0));
    EXPECT_EQ(Last("OnDicrementGold"), std::optional<double>(10.0));
}

TEST_F(ShopTest, ACardWithNoCycleLengthEarnsNothingInAWarp) {
    // Dividing 5.0 by a zero cycle would give infinity and spoil the whole sum, so the Miner has
    // to be left out. ETH alone earns 3.0 / 3.0 = 1 a second, and one hour of that is 3600.
    Manage(5.0, 0.0f);
    Card("ETH").hasManagerGen = true;
    Card("ETH").earningsPerCycle = 3.0;
    Card("ETH").tempTime = 3.0f;
    EXPECT_EQ(Shop().WarpCash(1.0), 3600.0);
}

TEST_F(ShopTest, TheDiamondUpgradeListsMultiplierOffersItsOwnPriceCutToAWholeNumber) {
    GiveDiamonds(100.0);
    // The payload carries the multiplier first and the price second. Rounding 45.9 would give 46,
    // so 45 in the question and in the charge shows the fraction is dropped.
    h.engine().GetBus().Send("OnAddPermanentMultiplierShop", engine::Payload({3.0, 45.9}));
    EXPECT_EQ(h.Text(kQuestion), "Are you ready to spend 45 Diamond and to add x3 to all profit?");
    h.bus().Clear();
    // The same confirm call serves warps and multipliers; what it grants follows from the offer
    // made last.
    Shop().OnConfirmBuyWarp(0);
    EXPECT_EQ(Last("OnPermanentMultiplier"), std::optional<double>(3.0));
    EXPECT_EQ(Last("OnDicrementGold"), std::optional<double>(45.0));
}

TEST_F(ShopTest, TheBoostAndThePermanentDoubleEachAskThenGrant) {
    struct Case {
        const char* button;
        const char* grant;
        double value;
        double price;
        const char* question;
    };
    const Case cases[] = {
        {"Multiplier", "OnPermanentMultiplier", 2.0, 150.0, "Are you ready to spend 150 Diamond and to add x2 to all profit?"},
        {"AdBoost", "OnBoostWithGold", 2.0, 80.0, "Are you ready to spend 80 Diamonds to add x2 to your ad Boost to all Business?"},
    };
    Open();
    for (const Case& c : cases) {
        // Tops up by the exact price, so each offer is affordable: 25 + 150 covers the first and
        // leaves 25, then 25 + 80 covers the second.
        GiveDiamonds(c.price);
        // Asks in the portrait copy and answers in the landscape one, so both must share the
        // pending offer.
        ASSERT_TRUE(h.Click(std::string(kBodyPort) + "/Spend/" + c.button));
        EXPECT_EQ(h.Text(kQuestionPort), c.question);
        // Without this, the second pass could read the first pass's charge of 150.
        h.bus().Clear();
        ASSERT_TRUE(h.Click("ShopPopups/LandScape/Popups/Confirmation/Window/Body/Answers/Yes"));
        EXPECT_EQ(Last(c.grant), std::optional<double>(c.value)) << c.button;
        EXPECT_EQ(Last("OnDicrementGold"), std::optional<double>(c.price)) << c.button;
    }
}

TEST_F(ShopTest, WithTooFewDiamondsTheShopSaysSoAndNoOrCloseOnlyClose) {
    Shop().buytimeWarp(2);  // 40 > 25
    EXPECT_TRUE(PopupsShown("NotEnoughDiamonds"));
    EXPECT_FALSE(PopupsShown("Confirmation"));
    // A refused offer is not remembered, so there is nothing pending to confirm.
    EXPECT_EQ(Shop().buyname, "");
    h.bus().Clear();
    ASSERT_TRUE(h.Click("ShopPopups/Portrait/PopupsPort/NotEnoughDiamonds/Window/Body/Ok"));
    EXPECT_FALSE(PopupsShown("NotEnoughDiamonds"));
    // This warp costs 10, which 25 covers, so the question is asked. The 1 passed next is the no
    // answer.
    Shop().buytimeWarp(0);
    Shop().OnConfirmBuyWarp(1);
    EXPECT_EQ(h.bus().Count("OnDicrementGold"), 0u);
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 0u);
    EXPECT_EQ(Shop().buyname, "TimeWarp") << "a no keeps the offer's name";
    EXPECT_EQ(Wallet().TotalGold, 25.0);
}

TEST_F(ShopTest, GrantedWarpsArePaidWithTheShopClosedEachOnItsOwn) {
    Manage(5.0, 2.0f);
    // Guards the point of the test: the grants below must not depend on the shop being open.
    ASSERT_FALSE(h.Active("ShopScreen/LandScape/ShopPanel"));
    struct Case {
        const char* message;
        int amount;
        double cash;
    };
    // OnDealsTimeWarp counts days and OnDealsTimeWarpInHour counts hours. At 2.5 a second, 2 days
    // pay 432,000 and 3 hours pay 27,000. The zero row still expects a message, since Last would
    // otherwise return the 432,000 before it.
    const Case cases[] = {
        {"OnDealsTimeWarp", 2, 2.5 * 3600 * 48},
        {"OnDealsTimeWarp", 2, 2.5 * 3600 * 48},  // the second does not include the first
        {"OnDealsTimeWarp", 0, 0.0},
        {"OnDealsTimeWarpInHour", 3, 2.5 * 3600 * 3},
    };
    for (const Case& c : cases) {
        h.engine().GetBus().Send(c.message, engine::Payload(c.amount));
        EXPECT_EQ(Last("OnIncrementMoney"), std::optional<double>(c.cash)) << c.message << " " << c.amount;
    }
    EXPECT_EQ(h.bus().Count("OnDicrementGold"), 0u);
}

TEST_F(ShopTest, AWarpIndexOutsideTheThreeOffersNothing) {
    // One below the first index, one past the last, and a value too large for a 32-bit int.
    for (double index : {-1.0, 3.0, 1e12}) h.engine().GetBus().Send("OnTimeWarpGoldUpgrade", engine::Payload(index));
    EXPECT_EQ(h.bus().Count("PopButton"), 0u);
    EXPECT_FALSE(PopupsShown("Confirmation"));
    EXPECT_FALSE(PopupsShown("NotEnoughDiamonds"));
}

TEST_F(ShopTest, TheScreenShowsBalanceIncomeAndTheStoresPricesInBothCopies) {
    // Manage has to follow this wait, or the recount could replace the values it sets.
    h.StepSeconds(1.1f);  // past the recount the spin wheel's set-up asks of every card
    Manage(5.0, 2.0f);
    GiveDiamonds(75.0);
    h.StepSeconds(2.5f);
    // The balance is 25 + 75 = 100, and 2.5 a second makes 150 a minute.
    for (const char* body : {kBody, kBodyPort}) {
        EXPECT_EQ(h.Text(std::string(body) + "/Header/Diamonds"), "100") << body;
        EXPECT_EQ(h.Text(std::string(body) + "/Header/PerMinute"), "$150 Per Minute") << body;
        EXPECT_EQ(h.Text(std::string(body) + "/Packs/Pack0/Column/BuyBtn/Text"), "USD 0.99") << body;
        EXPECT_EQ(h.Text(std::string(body) + "/Packs/Pack11/Column/BuyBtn/Text"), "USD 99.99") << body;
    }
}

TEST_F(ShopTest, APackButtonBuysThroughTheStore) {
    Open();
    h.bus().Clear();
    ASSERT_TRUE(h.Click(std::string(kBody) + "/Packs/Pack3/Column/BuyBtn"));
    // The purchase request goes out before the report, whose text ends with the pack's index.
    EXPECT_EQ(h.bus().Types({"OnBuyChips", "OnGA_NormalReport"}), (std::vector<std::string>{"OnBuyChips", "OnGA_NormalReport"}));
    EXPECT_EQ(*h.bus().Sent("OnGA_NormalReport").front().payload.AsString(), "BuyDiamond:3");
    // The diamonds are checked only after two more frames, which leaves the store time to deliver.
    h.Step(2);
    EXPECT_EQ(Wallet().TotalGold, 25.0 + 700.0);
}

TEST_F(ShopTest, TheSpecialOffersBuyGrantsProductSixAndClosesTheOffer) {
    Open();
    ASSERT_TRUE(h.Click(std::string(kBody) + "/Offers/SpecialOfferBtn"));
    ASSERT_TRUE(h.Active("MainScreen/Popups/LandScape/SpecialOffer"));
    EXPECT_EQ(h.Text("MainScreen/Popups/LandScape/SpecialOffer/Window/Body/Text"),
              "500 Diamonds and x12 profit for every business in this city");
    // Limits the close count below to what the buy button sends.
    h.bus().Clear();
    ASSERT_TRUE(h.Click("MainScreen/Popups/LandScape/SpecialOffer/Window/Body/BuyBtn"));
    h.Step(2);
    EXPECT_EQ(Last("OnPermanentMultiplier"), std::optional<double>(12.0));
    EXPECT_EQ(h.bus().Count("OnCloseSpecialOffer"), 1u);
    EXPECT_FALSE(h.Active("MainScreen/Popups/LandScape/SpecialOffer"));
    // Buying the offer must leave the shop panel closed as well as the offer's own popup.
    EXPECT_FALSE(h.Active("ShopScreen/LandScape/ShopPanel"));
    EXPECT_EQ(Wallet().TotalGold, 25.0 + 500.0);
}

}  // namespace

}  // namespace scenes_test
