// A card's saved record and its life: first entry, background, quit, prestige, disable.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/save/save_store.h"
#include "generator_test_scene.h"

namespace game_test {
using namespace game;
namespace {

// Everything not set here keeps its CardSetup default, so both cards have a base profit of 1. The
// payouts below rest on that: one cycle at level 1 adds 1 to the cash, and a prestige bonus of 2
// makes the base profit 3.
WorldSetup TwoCards(float cycleSeconds = 8.0f, double cash = 0.0) {
    WorldSetup setup;
    setup.startingCash = cash;
    setup.cards.push_back({.code = "Miner", .level = 1, .unlocked = true, .cycleSeconds = cycleSeconds});
    setup.cards.push_back({.code = "ETH", .level = 0, .unlocked = false, .cycleSeconds = 20.0f});
    return setup;
}

// Runs the card until `left` seconds are left in its cycle.
void RunUntilLeft(CardWorld& w, const std::string& code, float left) {
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with the
    // failure recorded. The card must already be running. The loop stops at the first step at or
    // below `left`, so the real time left can be a little under it, and callers read it back or
    // allow a tolerance.
    GeneratorScript& card = w.Card(code);
    ASSERT_TRUE(card.timerStart);
    ASSERT_TRUE(w.h().StepUntil([&] { return card.basicTime <= left; }));
}

// The default given to each Load differs from the expected value, so a key that was not written
// fails the check instead of passing by its default.
TEST(GeneratorRecord, FirstEntryWritesEveryRecordFromTheAuthoredValues) {
    CardWorld w(TwoCards());
    engine::SaveStore& store = w.h().store();
    EXPECT_EQ(store.Load("btnName_Miner?tag=Level", -1), 1);
    EXPECT_EQ(store.Load("btnName_Miner?tag=Amount", -1.0), 1.0);
    EXPECT_FALSE(store.Load("btnName_Miner?tag=HasManager", true));
    EXPECT_FALSE(store.Load("btnName_Miner?tag=HasAccountant", true));
    EXPECT_EQ(store.Load("btnName_Miner?tag=progressTime", -1.0f), 8.0f);
    EXPECT_EQ(store.Load("btnName_Miner?tag=time_GenLeft", -1.0f), 0.0f);
    EXPECT_EQ(store.Load("btnName_Miner?tag=UpgradeLevel", -1), 0);
    // This is 0 although the card is open, so the key does not tell whether a card is locked;
    // isActiveGen does.
    EXPECT_EQ(store.Load("btnName_Miner?tag=Unlocked", -1), 0);
    EXPECT_EQ(store.Load("btnName_Miner?tag=UnlockedprofitMultiplier", -1.0), 1.0);
    EXPECT_EQ(store.Load("btnName_Miner?tag=PermanentMultiplier", -1.0), 1.0);
    EXPECT_EQ(store.Load("btnName_ETH?tag=Level", -1), 0);

    // The first card comes up open and idle, the second locked behind its covers.
    EXPECT_TRUE(w.Card("Miner").isActiveGen);
    EXPECT_FALSE(w.Card("Miner").timerStart);
    EXPECT_EQ(w.Text("Miner", "levelText"), "1");
    EXPECT_EQ(w.Text("Miner", "card_namePort"), "Miner Inc.");
    EXPECT_FALSE(w.h().Active(CardPath("Miner", "lockObj")));
    EXPECT_TRUE(w.ButtonAt("Miner", "buyBtn").enabled());
    EXPECT_FALSE(w.Card("ETH").isActiveGen);
    EXPECT_TRUE(w.h().Active(CardPath("ETH", "lockObj")));
    EXPECT_TRUE(w.h().Active(CardPath("ETH", "lockObjPort")));
    EXPECT_TRUE(w.ButtonAt("ETH", "lockObj").enabled());
    EXPECT_TRUE(w.ButtonAt("ETH", "lockObjPort").enabled());
    EXPECT_EQ(w.Text("ETH", "levelTextPort"), "0");

    // The milestone tracker hears of each card 2.5 s after it was enabled.
    const auto* check = w.h().bus().Last("OnMinerCheckLevel");
    // The check has to be fatal, because the next line reads through the pointer.
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->delay, 2.5f);
}

struct AwayCase {
    // It becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    bool managed;
    double secondsAway;
    // True when the return itself sends a payout, before any further step.
    bool paysOnReturn;
    float leftAfter;  // the seconds the cycle goes on with; 0 when idle
};

class GeneratorBackground : public ::testing::TestWithParam<AwayCase> {};

// A cycle with 5 s left when the app goes to the background.
TEST_P(GeneratorBackground, ResumesTheCycleByTheTimeAway) {
    const AwayCase& c = GetParam();
    CardWorld w(TwoCards());
    if (c.managed) {
        // Hiring the manager is enough to start the cycle. No click follows, and RunUntilLeft
        // requires a running timer.
        w.Bus().Send("OnHireManagerMiner", engine::Payload(0));
    } else {
        ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    }
    RunUntilLeft(w, "Miner", 5.0f);
    // The time is read back rather than taken as 5, since the last step may have gone slightly
    // past it.
    const float left = w.Card("Miner").basicTime;
    w.h().Pause();
    EXPECT_NEAR(w.h().store().Load("btnName_Miner?tag=time_GenLeft", 0.0f), left, 0.001f);
    w.h().AdvanceClock(c.secondsAway);
    w.h().Resume();

    GeneratorScript& card = w.Card("Miner");
    EXPECT_EQ(w.Payouts(), c.paysOnReturn ? 1u : 0u);
    if (c.leftAfter > 0.0f) {
        EXPECT_TRUE(card.timerStart);
        EXPECT_NEAR(card.basicTime, c.leftAfter, 0.01f);
        // The extra 0.05 s carries the steps past the end of the cycle. It is far too short for a
        // second cycle of 8 s to end as well.
        w.h().StepSeconds(c.leftAfter + 0.05f);
        // None of the cases below is both paid on return and still running, so they all expect
        // exactly one payout here.
        EXPECT_EQ(w.Payouts(), c.paysOnReturn ? 2u : 1u);
    } else {
        EXPECT_FALSE(card.timerStart);
        EXPECT_EQ(w.h().store().Load("btnName_Miner?tag=time_GenLeft", -1.0f), 0.0f);
        EXPECT_TRUE(w.ButtonAt("Miner", "buyBtn").enabled());
        EXPECT_EQ(w.Text("Miner", "textTime"), "00:00:08");
        // Ten seconds are more than a full cycle of 8 s, so a card that had wrongly kept running
        // would pay a second time.
        w.h().StepSeconds(10.0f);
        EXPECT_EQ(w.Payouts(), 1u);
    }
}

// Both kinds of card stay away once for less and once for more than the 5 s left. After 3 s, 2 s
// remain. After 10 s the end has passed: the unmanaged card is paid and goes idle, while the
// managed one keeps its 5 s and gets no payout from the card.
INSTANTIATE_TEST_SUITE_P(GeneratorRecord, GeneratorBackground,
                         ::testing::Values(AwayCase{"Unmanaged3s", false, 3.0, false, 2.0f},
                                           AwayCase{"Unmanaged10sPaysAtOnce", false, 10.0, true, 0.0f},
                                           AwayCase{"Managed3s", true, 3.0, false, 2.0f},
                                           // Offline earnings pay a managed card for the time away.
                                           AwayCase{"Managed10sGoesOnWithItsTimeLeft", true, 10.0, false, 5.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GeneratorRecord, TheTimeLeftIsSavedToTheMillisecondAndAsZeroWhenIdle) {
    CardWorld w(TwoCards());
    w.h().Pause();
    EXPECT_EQ(w.h().store().Load("btnName_Miner?tag=time_GenLeft", -1.0f), 0.0f);
    w.h().Resume();
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    w.h().Step();
    // The value is set by hand because stepping would not give a known fraction. Rounding gives
    // 3.142 where cutting off would give 3.141, so the check tells the two apart.
    w.Card("Miner").timeleftOffline = 3.14159f;
    w.h().Pause();
    EXPECT_EQ(w.h().store().Load("btnName_Miner?tag=time_GenLeft", -1.0f), 3.142f);
}

TEST(GeneratorRecord, AReturnFromTheBackgroundWhileIdleSetsNothingUpAgain) {
    CardWorld w(TwoCards());
    w.h().Pause();
    w.h().AdvanceClock(100.0);
    // Clearing here limits the count below to what Resume sends. The 100 s away would cover a
    // whole cycle, so an idle card mistaken for a running one would show up as a payout.
    w.h().bus().Clear();
    w.h().Resume();
    EXPECT_EQ(w.h().bus().Count("OnIncrementMoney"), 0u);
    EXPECT_FALSE(w.Card("Miner").timerStart);
}

// Mended: the wallet is enabled before the cards, so a cycle that ended while the app was
// closed is paid into a wallet that has loaded its cash and listens.
TEST(GeneratorRecord, ACycleThatEndedWhileClosedIsPaidAtTheNextStart) {
    CardWorld w(TwoCards(8.0f, 40.0));
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    RunUntilLeft(w, "Miner", 5.0f);
    // The 60 s closed are well past the 5 s left, so the cycle ends while the app is shut. The
    // card pays 1 on top of the 40 in cash, and both the wallet and its saved record must show 41.
    w.Restart(60.0);
    EXPECT_EQ(w.Payouts(), 1u);
    EXPECT_DOUBLE_EQ(w.Wallet().totalMoney, 41.0);
    EXPECT_DOUBLE_EQ(w.h().store().Load("TotalMoney_TestWorld", 0.0), 41.0);
    EXPECT_FALSE(w.Card("Miner").timerStart);
}

TEST(GeneratorRecord, AQuitInTheMiddleOfACycleResumesItAfterTheRestart) {
    CardWorld w(TwoCards());
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    RunUntilLeft(w, "Miner", 5.0f);
    w.Restart(2.0);
    // The card is looked up again after Restart because the load builds a new one. Of the 5 s
    // left, 2 passed while closed, which leaves 3.
    EXPECT_TRUE(w.Card("Miner").timerStart);
    EXPECT_NEAR(w.Card("Miner").basicTime, 3.0f, 0.05f);
    EXPECT_EQ(w.Payouts(), 0u);
}

// Kept: cards save nothing when their scene is left.
TEST(GeneratorRecord, LeavingTheSceneSavesNothingAndStopsListening) {
    CardWorld w(TwoCards());
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    RunUntilLeft(w, "Miner", 5.0f);
    w.h().Register("Elsewhere", [](engine::Scene& scene) { scene.CreateObject("Nothing"); });
    w.h().Load("Elsewhere");
    // This 0 was written at the first entry. The card had about 5 s left, so a save on leaving
    // would have replaced it.
    EXPECT_EQ(w.h().store().Load("btnName_Miner?tag=time_GenLeft", -1.0f), 0.0f);
    // The bus outlives the scene, so a listener left behind would be called for a card that is
    // gone.
    EXPECT_EQ(w.Bus().ListenerCount("OnBuy_Button_Miner"), 0u);
    EXPECT_EQ(w.Bus().ListenerCount("OnUpdateMultiplier"), 0u);
}

TEST(GeneratorRecord, PrestigeRestoresTheAuthoredCardWithTheBonusOnItsBaseProfit) {
    CardWorld w(TwoCards(8.0f, 1e12));
    GeneratorScript& miner = w.Card("Miner");
    engine::SaveStore& store = w.h().store();
    w.Bus().Send("OnHireManagerMiner", engine::Payload(0));
    w.Bus().Send("OnHireAccountantMiner", engine::Payload(0));
    // The payload is added to the level: 1 + 149 = 150.
    w.Bus().Send("OnLevelUpgrade_Miner_Level", engine::Payload(149.0));
    // Each speed message halves the cycle, so two of them take it from 8 s to 4 s and then to 2 s.
    w.Bus().Send("On_UpdateSpeedMiner", engine::Payload(0));
    w.Bus().Send("On_UpdateSpeedMiner", engine::Payload(0));
    w.Bus().Send("On_UnlockedMultiplier_Miner", engine::Payload(3.0));
    w.Bus().Send("OnPermanentMultiplier", engine::Payload(2.0));
    w.Bus().Send("OnSetAdMultiplier", engine::Payload(2.0));
    store.Save("btnName_Miner?tag=Unlocked", 4);
    // The second card was bought open during the run.
    w.h().Step(2);
    ASSERT_TRUE(w.h().Click(CardPath("ETH", "lockObj")));
    ASSERT_EQ(miner.levelItem, 150);
    ASSERT_FLOAT_EQ(miner.tempTime, 2.0f);

    w.Bus().Send("OnResetAllGenerator", engine::Payload(2.0));
    EXPECT_EQ(miner.levelItem, 1);
    EXPECT_DOUBLE_EQ(miner.basicCost, 3.0);
    EXPECT_FALSE(miner.hasManagerGen);
    EXPECT_FALSE(miner.hasAccountantGen);
    EXPECT_FALSE(miner.timerStart);
    EXPECT_FLOAT_EQ(miner.tempTime, 8.0f);
    EXPECT_FLOAT_EQ(miner.basicTime, 8.0f);
    EXPECT_DOUBLE_EQ(miner.unlockMultiplierOfProft, 1.0);
    // The permanent and the ad multiplier outlast the reset, while the unlock multiplier above
    // falls back to 1.
    EXPECT_DOUBLE_EQ(miner.permanentMultiplier, 2.0);
    EXPECT_DOUBLE_EQ(miner.adMultipliers, 2.0);
    EXPECT_TRUE(w.ButtonAt("Miner", "buyBtn").enabled());
    EXPECT_EQ(w.Text("Miner", "textTime"), "00:00:08");
    // The record is written anew.
    EXPECT_EQ(store.Load("btnName_Miner?tag=Level", -1), 1);
    EXPECT_DOUBLE_EQ(store.Load("btnName_Miner?tag=Amount", -1.0), 3.0);
    EXPECT_FALSE(store.Load("btnName_Miner?tag=HasManager", true));
    EXPECT_FALSE(store.Load("btnName_Miner?tag=HasAccountant", true));
    EXPECT_FLOAT_EQ(store.Load("btnName_Miner?tag=progressTime", -1.0f), 8.0f);
    EXPECT_EQ(store.Load("btnName_Miner?tag=time_GenLeft", -1.0f), 0.0f);
    EXPECT_EQ(store.Load("btnName_Miner?tag=UpgradeLevel", -1), 0);
    EXPECT_EQ(store.Load("btnName_Miner?tag=Unlocked", -1), 0);
    EXPECT_DOUBLE_EQ(store.Load("btnName_Miner?tag=UnlockedprofitMultiplier", -1.0), 1.0);
    EXPECT_DOUBLE_EQ(store.Load("btnName_Miner?tag=PermanentMultiplier", -1.0), 2.0);
    // The card that was bought open is locked again.
    EXPECT_FALSE(w.Card("ETH").isActiveGen);
    EXPECT_EQ(w.Card("ETH").levelItem, 0);
    EXPECT_TRUE(w.h().Active(CardPath("ETH", "lockObjPort")));
    // A locked card gets the bonus too: 1 + 2 = 3.
    EXPECT_DOUBLE_EQ(w.Card("ETH").basicCost, 3.0);

    // The bonus goes on the authored base profit, not on the last one.
    w.Bus().Send("OnResetAllGenerator", engine::Payload(5.0));
    // 1 + 5 = 6; adding to the last base profit would give 3 + 5 = 8.
    EXPECT_DOUBLE_EQ(miner.basicCost, 6.0);
    EXPECT_DOUBLE_EQ(store.Load("btnName_Miner?tag=Amount", -1.0), 6.0);
    // The reset card still runs its cycles and pays the new base profit times the boost.
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    w.h().StepSeconds(8.05f);
    // The 4 is the permanent multiplier of 2 times the ad multiplier of 2. At level 1 with a base
    // profit of 6, the cycle pays 24.
    EXPECT_DOUBLE_EQ(*w.h().bus().Last("OnIncrementMoney")->payload.AsDouble(), 4.0 * 6.0);
}

}  // namespace
}  // namespace game_test
