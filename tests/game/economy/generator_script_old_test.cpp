// The legacy generator card on a test scene of its own.
#include "game/economy/generator_script_old.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/device/culture.h"
#include "engine/save/save_store.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/money_manager.h"
#include "game/progression/unlock_sript.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// The defaults give an open card with a price base of 100 that grows by 7% a level, so the first
// single level costs 107. Each test overrides just the values it is about.
struct OldCard {
    std::string code = "OldStand";
    double p = 100.0;
    double r = 0.07;
    double cash = 1000.0;
    bool unlocked = true;
    float cycle = 10.0f;
    bool refreshKey = true;  // the global "TotalMoney" the price refresh waits for
};

// The wallet and the tracker are made before the card because the card is given handles to both.
void BuildOldCard(engine::Scene& scene, const OldCard& c) {
    auto& wallet = scene.CreateObject("Managers").AddChild("MoneyManager").AddComponent<MoneyManager>();
    wallet.worldName = "LegacyTest";
    wallet.totalMoney = c.cash;
    // A tracker that only lends its milestone levels: its object stays inactive.
    engine::SceneObject& trackerObject = scene.CreateObject("Tracker");
    // The object is switched off before the component is added, so the tracker is not part of an
    // active object at any time.
    trackerObject.SetActive(false);
    auto& tracker = trackerObject.AddComponent<UnlockSript>();
    // Two milestones: the first bar spans 5 levels, and a record of 2 unlocked means that all are
    // passed.
    tracker.numLevels = {5, 10};
    engine::SceneObject& object = scene.CreateObject("Card");
    object.AddComponent<engine::RectTransform>();
    auto& card = object.AddComponent<GeneratorScript_OLD>();
    card.getNumLevels = tracker.GetHandle<UnlockSript>();
    card.getMoneyUnit = wallet.GetHandle<MoneyManager>();
    card.nameString = c.code;
    card.upgradeAmount = c.p;
    card.percentIncrease = c.r;
    card.basicTime = c.cycle;
    card.isActiveGen = c.unlocked;
    engine::SceneObject& bar = object.AddChild("MilestoneBar");
    bar.AddComponent<engine::RectTransform>();
    card.fillLevel = bar.GetHandle();
    card.lockObj = object.AddChild("Lock").GetHandle();
    card.upTextAmount = object.AddChild("UpText").AddComponent<engine::Text>().GetHandle<engine::Text>();
    card.textMultiplier = object.AddChild("Mode").AddComponent<engine::Text>().GetHandle<engine::Text>();
}

// Load is called by the test and not by a SetUp, so that a test can first put records into the
// store for the card to find.
struct LegacyCardTest : ::testing::Test {
    harness::Harness h;
    void Load(const OldCard& c) {
        // The key has to be in the store before the card can price anything. Without it every
        // purchase below would be refused.
        if (c.refreshKey) h.store().Save("TotalMoney", 0.0);
        h.Register("Legacy", [c](engine::Scene& scene) { BuildOldCard(scene, c); });
        h.Load("Legacy");
        h.Step();
    }
    GeneratorScript_OLD& Card() { return *h.Find("Card")->GetComponent<GeneratorScript_OLD>(); }
    MoneyManager& Wallet() { return *h.Find("Managers/MoneyManager")->GetComponent<MoneyManager>(); }
    void Send(const std::string& type, engine::Payload p = engine::Payload(0)) { h.engine().GetBus().Send(type, p); }
    // Lists the charges in the order they were sent. Each payload is read as a double without a
    // check, so the message must carry one.
    std::vector<double> Charged() {
        std::vector<double> out;
        for (const auto& r : h.bus().Sent("OnDicrementMoney")) out.push_back(*r.payload.AsDouble());
        return out;
    }
    // The fill is the bar's horizontal scale, from 0 for empty to 1 for full.
    float BarScale() { return h.Find("Card/MilestoneBar")->GetComponent<engine::RectTransform>()->localScale().x; }
};

TEST_F(LegacyCardTest, SingleLevelsChargeTheGrowingPriceBase) {
    Load({});
    h.StepSeconds(0.4f);
    Send("OnUpgrade_Button_OldStand");
    // The wait lets the price refresh run again after the first purchase, so the second charge is
    // worked out from the new price base of 107 and comes to 114.49.
    h.StepSeconds(0.4f);
    Send("OnUpgrade_Button_OldStand");
    EXPECT_EQ(Charged(), (std::vector<double>{107.0, 100.0 * 1.07 * 1.07}));
    EXPECT_EQ(h.store().Load("btnName_OldStand?tag=AmountUpgrade", 0.0), 100.0 * 1.07 * 1.07);
    EXPECT_EQ(h.store().Load("btnName_OldStand?tag=Level", 0), 3);
}

TEST_F(LegacyCardTest, TenLevelsChargeTheTermsFromTheSecondPower) {
    Load({.cash = 1e6});
    Send("OnUpdateMultiplier", engine::Payload(10.0));
    h.StepSeconds(0.4f);
    Send("OnUpgrade_Button_OldStand");
    double expected = 0.0;
    // Ten levels take the powers 2 to 11, so the first term is 114.49 and not the 107 of a single
    // level. The sum is about 1,582. It is added up from powers, hence the relative tolerance in
    // the comparison.
    for (int e = 2; e <= 11; ++e) expected += 100.0 * std::pow(1.07, e);
    ASSERT_EQ(Charged().size(), 1u);
    EXPECT_NEAR(Charged()[0], expected, expected * 1e-12);
    // The price base grows by one power for each level bought, to about 196.72. That is one power
    // less than the last term charged.
    EXPECT_NEAR(Card().upgradeAmount, 100.0 * std::pow(1.07, 10), 1e-9);
    EXPECT_EQ(Card().levelItem, 11);
}

TEST_F(LegacyCardTest, MaxBelowTheSecondTermOffersOneLevel) {
    Load({.cash = 110});
    // A payload of 0 selects the Max mode. The cash of 110 covers a single level at 107 but not
    // the 114.49 at which a bulk purchase starts, so the card falls back to one level at the
    // single price.
    Send("OnUpdateMultiplier", engine::Payload(0.0));
    h.StepSeconds(0.4f);
    EXPECT_EQ(h.Text("Card/Mode"), "x1");
    EXPECT_EQ(Card().TempAmount, 107.0);
    EXPECT_EQ(h.Text("Card/UpText"), "$" + Wallet().GetStringForValue(107.0));
}

TEST_F(LegacyCardTest, ACompletedMilestoneBarSendsOneCheck) {
    Load({.cash = 1e6});
    // The bar starts at the authored level 1: four levels complete its span of 5.
    for (int i = 0; i < 3; ++i) {
        h.StepSeconds(0.4f);
        Send("OnUpgrade_Button_OldStand");
    }
    EXPECT_EQ(h.bus().Count("OnOldStandCheckLevel"), 0u);
    // Three purchases bring the card to level 4, and 4 of 5 levels fill 0.8 of the bar.
    EXPECT_FLOAT_EQ(BarScale(), 0.8f);
    h.StepSeconds(0.4f);
    Send("OnUpgrade_Button_OldStand");
    EXPECT_EQ(h.bus().Count("OnOldStandCheckLevel"), 1u);
    // The emptied bar is read after a wait and not right after the purchase that completes it.
    h.StepSeconds(1.1f);
    EXPECT_EQ(BarScale(), 0.0f);
}

TEST_F(LegacyCardTest, EveryMilestonePassedShowsAFullBar) {
    // These records are written before Load because the card takes its state from them when it is
    // set up.
    h.store().Save("btnName_OldStand?tag=Status", true);
    h.store().Save("btnName_OldStand?tag=Unlocked", int32_t{2});
    h.store().Save("btnName_OldStand?tag=TempLevel", int32_t{3});
    Load({});
    EXPECT_EQ(BarScale(), 1.0f);
}

TEST_F(LegacyCardTest, PrestigeStartsAgainFromTheAuthoredBaseProfit) {
    Load({});
    Send("OnResetAllGenerator", engine::Payload(5.0));
    EXPECT_EQ(Card().basicCost, 6.0);
    Send("OnResetAllGenerator", engine::Payload(7.0));
    // 1 + 7 = 8; a bonus on top of the last base profit would give 6 + 7 = 13.
    EXPECT_EQ(Card().basicCost, 8.0);
    EXPECT_EQ(h.store().Load("btnName_OldStand?tag=Amount", 0.0), 8.0);
}

TEST_F(LegacyCardTest, ASpeedDoublingMidCycleKeepsTheShareDone) {
    Load({});
    Send("OnBuy_Button_OldStand");
    h.StepSeconds(5.0f);
    // The share is taken before the message changes both times. Halfway through 10 s it is about
    // 0.5, so the halved cycle of 5 s must go on with about 2.5 s left.
    const float done = (Card().tempTime - Card().basicTime) / Card().tempTime;
    Send("On_UpdateSpeedOldStand");
    EXPECT_EQ(Card().tempTime, 5.0f);
    EXPECT_NEAR((Card().tempTime - Card().basicTime) / Card().tempTime, done, 1e-6);
}

TEST_F(LegacyCardTest, StocksHalvesByItsOwnPowerRule) {
    // The card's code selects the rule. The cycle goes from 0.5 to 0.25 to 0.125, and floats hold
    // these powers of two exactly, so the checks need no tolerance.
    Load({.code = "Stocks", .cycle = 0.5f});
    Send("On_UpdateSpeedStocks");
    EXPECT_EQ(h.store().Load("btnName_Stocks?tag=progressTime", 0.0f), 0.25f);
    Send("On_UpdateSpeedStocks");
    EXPECT_EQ(h.store().Load("btnName_Stocks?tag=progressTime", 0.0f), 0.125f);
}

TEST_F(LegacyCardTest, WithoutAPricedPurchaseNothingIsSoldOrUnlocked) {
    struct Case {
        bool unlocked;
        const char* message;
    };
    for (const Case c : {Case{true, "OnUpgrade_Button_OldStand"}, Case{false, "OnUnlocked_Button_OldStand"}}) {
        // Each case gets a harness of its own, so the store lacks the key and nothing carries over
        // from the case before.
        harness::Harness run;
        run.Register("Legacy", [c](engine::Scene& scene) { BuildOldCard(scene, {.unlocked = c.unlocked}); });
        run.Load("Legacy");
        run.StepSeconds(1.0f);  // no "TotalMoney": the refresh never prices
        run.engine().GetBus().Send(c.message, engine::Payload(0));
        const auto& card = *run.Find("Card")->GetComponent<GeneratorScript_OLD>();
        EXPECT_FALSE(card.priced());
        EXPECT_EQ(run.bus().Count("OnDicrementMoney"), 0u) << c.message;
        EXPECT_EQ(card.levelItem, 1) << c.message;
        // The state must be the one the card started with: the open card stays open and the locked
        // one stays locked.
        EXPECT_EQ(card.isActiveGen, c.unlocked) << c.message;
    }
}

TEST_F(LegacyCardTest, MaxWithAPriceBaseOfNothingEndsItsCount) {
    // At a price base of 0 any number of levels is free, so counting levels until the cash is used
    // up would have no end. The card has to settle on 1 and still count as priced.
    Load({.p = 0.0});
    Send("OnUpdateMultiplier", engine::Payload(0.0));
    h.StepSeconds(0.4f);
    EXPECT_TRUE(Card().priced());
    EXPECT_EQ(Card().mainMultiplier, 1.0);
}

TEST_F(LegacyCardTest, ANewSetUpReplacesTheRunningPriceRefresh) {
    Load({});
    // Each message sets the card up again. If the earlier refreshes kept running beside the new
    // one, four of them would send 12 messages in the time in which one sends 3.
    for (int i = 0; i < 3; ++i) Send("OnRefreshGenerator");
    h.bus().Clear();
    h.StepSeconds(0.95f);
    // Each refresh step offers the affordable level to the tutorial once.
    EXPECT_EQ(h.bus().Count("OnShowTutorial"), 3u);
}

TEST_F(LegacyCardTest, FactorPayloadsAreReadAsFlagsAndWholeNumbers) {
    Load({});
    Send("OnSetAdMultiplier", engine::Payload(2.5));
    EXPECT_EQ(Card().adMultipliers, 2.0);
    Send("OnSetAdMultiplier", engine::Payload(0.0));
    EXPECT_EQ(Card().adMultipliers, 0.0);
    // The fraction is cut off and not rounded: 3.9 gives 3, and the 2.7 below adds 2 levels to
    // make 3.
    Send("On_UnlockedMultiplier_OldStand", engine::Payload(3.9));
    EXPECT_EQ(Card().unlockMultiplierOfProft, 3.0);
    Send("OnLevelUpgrade_OldStand_Level", engine::Payload(2.7));
    EXPECT_EQ(Card().levelItem, 3);
    // This comes to 9: the unlock multiplier of 3 times the base profit of 1 at level 3. The ad
    // multiplier of 0 set above does not bring the earnings down to 0.
    EXPECT_EQ(Card().earnings, 1.0 * (3.0 * (1.0 * 3)));
}

TEST(LegacyCardShortForm, ThresholdsAndUnits) {
    struct Case {
        double amount;
        const char* text;
    };
    // Below a million the amount is written in full with two decimals; from there on it is divided
    // by its unit and gets three. The unit is chosen before rounding, so 999,999,999 becomes
    // 1,000.000 Mil and not 1.000 Bil.
    const Case cases[] = {{999999, "999,999.00"}, {1500000, "1.500 Mil"}, {999999999, "1,000.000 Mil"},
                          {2.5e9, "2.500 Bil"},   {1.5e12, "1.500 Tril"}, {2e15, "2.000 Quad"},
                          {12.5, "12.50"}};
    // The amount is added to the message so that a failure tells which row of the table it came
    // from.
    for (const Case& c : cases) EXPECT_EQ(GeneratorScript_OLD::HasDecimalValue(c.amount, engine::Culture()), c.text) << c.amount;
}

}  // namespace
}  // namespace game_test
