// The production cycle of a card: taps, managers, fast cycles, speed doublings, multipliers.
#include <gtest/gtest.h>

#include "engine/save/save_store.h"
#include "generator_test_scene.h"

namespace game_test {
using namespace game;
namespace {

// A world with the single card Miner. What is not set here keeps the default of the setup, and a
// test that needs another profit or level changes setup.cards[0] before it builds the world.
WorldSetup OneCard(float cycleSeconds, double cash = 0.0) {
    WorldSetup setup;
    setup.startingCash = cash;
    setup.cards.push_back({.code = "Miner", .cycleSeconds = cycleSeconds});
    return setup;
}

TEST(GeneratorCycle, ATapRunsOneCycleThatPaysOnceAndThenWaitsForTheNextTap) {
    CardWorld w(OneCard(3.0f));
    EXPECT_EQ(w.Text("Miner", "textTime"), "00:00:03");
    EXPECT_EQ(w.Text("Miner", "textTimePort"), "00:00:03");
    // Asserted because the rest of the test watches the cycle this tap starts.
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    EXPECT_TRUE(w.Card("Miner").timerStart);
    // The run button is off while the cycle runs, so a second tap cannot start it again.
    EXPECT_FALSE(w.ButtonAt("Miner", "buyBtn").enabled());
    EXPECT_EQ(w.h().bus().Last("PopButton")->payload, engine::Payload(6));
    EXPECT_EQ(w.h().bus().Count("OnTapGA_Report"), 1u);

    w.h().StepSeconds(1.5f);
    // About 1.5 s are left, and the label shows whole seconds with the fraction dropped.
    EXPECT_EQ(w.Text("Miner", "textTime"), "00:00:01");
    // Half of the cycle has run. The tolerance of 0.02 is 0.06 s of the 3-s cycle, which leaves
    // room for a few frames.
    EXPECT_NEAR(w.h().Find(CardPath("Miner", "fillbarPort"))->GetComponent<engine::Image>()->fillAmount(), 0.5f, 0.02f);
    // Stops on the first frame in which a payout is seen, so the clock read next is the time of
    // the payment.
    ASSERT_TRUE(w.h().StepUntil([&] { return w.Payouts() == 1; }));
    EXPECT_NEAR(w.h().engine().GetTime().timeAsDouble(), 3.0, 0.05);
    EXPECT_EQ(w.h().bus().Last("OnIncrementMoney")->payload, engine::Payload(1.0));
    EXPECT_DOUBLE_EQ(w.Wallet().totalMoney, 1.0);
    EXPECT_EQ(w.Text("Miner", "itemAmountText"), "$1");
    // Paying: the run button stays off for the restart delay, then the card is idle again.
    EXPECT_FALSE(w.ButtonAt("Miner", "buyBtn").enabled());
    // Just longer than the restart delay of 0.1 s.
    w.h().StepSeconds(0.12f);
    EXPECT_TRUE(w.ButtonAt("Miner", "buyBtn").enabled());
    EXPECT_TRUE(w.ButtonAt("Miner", "buyBtnPort").enabled());
    EXPECT_EQ(w.Text("Miner", "textTime"), "00:00:03");
    // Time enough for three more cycles. Without a manager none starts, so the count stays at one.
    w.h().StepSeconds(10.0f);
    EXPECT_EQ(w.Payouts(), 1u);
}

TEST(GeneratorCycle, AManagedCardPaysEveryCyclePlusTheRestartDelay) {
    CardWorld w(OneCard(3.0f));
    // Hiring starts the cycle without a tap, and the manager is saved at once under the card's
    // key.
    w.Bus().Send("OnHireManagerMiner", engine::Payload(0));
    EXPECT_TRUE(w.Card("Miner").timerStart);
    EXPECT_TRUE(w.h().store().Load("btnName_Miner?tag=HasManager", false));
    std::vector<double> times;
    size_t seen = 0;
    // 16 s at 60 frames a second. Payouts fall near 3, 6.1, 9.2, 12.3 and 15.4 s, and a sixth
    // would need 18.5 s, hence the five expected below.
    for (int frame = 0; frame < 60 * 16; ++frame) {
        w.h().Step();
        if (w.Payouts() > seen) {
            seen = w.Payouts();
            times.push_back(w.h().engine().GetTime().timeAsDouble());
        }
    }
    ASSERT_EQ(times.size(), 5u);
    // The gap is the 3-s cycle plus 0.1 s of delay; the tolerance covers about two frames.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 3.1, 0.04);
}

// Authored 1 s after three doublings: a 0.125-s cycle with a manager.
TEST(GeneratorCycle, AFastManagedCyclePaysAtMostOncePerFramePlusTheRestart) {
    // One frame length far below the 0.125-s cycle, and one longer than the cycle and its delay
    // together, where a card that caught up on lost time would pay twice in a frame.
    for (const float dt : {1.0f / 60.0f, 0.3f}) {
        CardWorld w(OneCard(1.0f));
        // 1 s becomes 0.5, 0.25 and then 0.125 s, all while the card is idle.
        for (int i = 0; i < 3; ++i) w.Bus().Send("On_UpdateSpeedMiner", engine::Payload(0));
        ASSERT_FLOAT_EQ(w.Card("Miner").tempTime, 0.125f);
        w.Bus().Send("OnHireManagerMiner", engine::Payload(0));
        // At this speed the bar is simply full and the animation objects are on, instead of a fill
        // that grows with the cycle.
        EXPECT_EQ(w.h().Find(CardPath("Miner", "fillbar"))->GetComponent<engine::Image>()->fillAmount(), 1.0f);
        EXPECT_TRUE(w.h().Active(CardPath("Miner", "fillBarAnim")));
        EXPECT_TRUE(w.h().Active(CardPath("Miner", "fillBarAnimPort")));

        std::vector<double> times;
        size_t seen = 0;
        const double start = w.h().engine().GetTime().timeAsDouble();
        // Measured in game time, not frames, so both frame lengths cover the same 6 s: about 360
        // frames or about 20.
        while (w.h().engine().GetTime().timeAsDouble() - start < 6.0) {
            w.h().Step(1, dt);
            if (w.Payouts() > seen) {
                EXPECT_EQ(w.Payouts(), seen + 1) << "two payouts in one frame, dt " << dt;
                seen = w.Payouts();
                times.push_back(w.h().engine().GetTime().timeAsDouble());
            }
        }
        // Cycle and delay make 0.225 s; the bound of 0.2 s leaves some room for frame rounding.
        for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.2) << "dt " << dt;
        // A low floor against a stalled card: even if cycle and delay each took a whole 0.3-s
        // frame, about ten payouts would fit.
        EXPECT_GE(times.size(), 6u);
        EXPECT_TRUE(w.h().Active(CardPath("Miner", "fillBarAnim")));
    }
}

TEST(GeneratorCycle, SpeedDoublingsHalveTheAuthoredLengthWhileIdle) {
    CardWorld w(OneCard(10.0f));
    w.Bus().Send("On_UpdateSpeedMiner", engine::Payload(0));
    EXPECT_FLOAT_EQ(w.Card("Miner").tempTime, 5.0f);
    // The shortened length and the number of doublings are both saved, not only held by the card.
    EXPECT_FLOAT_EQ(w.h().store().Load("btnName_Miner?tag=progressTime", 0.0f), 5.0f);
    EXPECT_EQ(w.h().store().Load("btnName_Miner?tag=UpgradeLevel", 0), 1);
    EXPECT_EQ(w.Text("Miner", "textTime"), "00:00:05");
    w.Bus().Send("On_UpdateSpeedMiner", engine::Payload(0));
    EXPECT_FLOAT_EQ(w.Card("Miner").tempTime, 2.5f);
    // The shorter cycle is what a tap runs.
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    // Stops just short of the 2.5 s, and the next 0.1 s crosses it, which pins the payout to the
    // new length.
    w.h().StepSeconds(2.45f);
    EXPECT_EQ(w.Payouts(), 0u);
    w.h().StepSeconds(0.1f);
    EXPECT_EQ(w.Payouts(), 1u);
}

TEST(GeneratorCycle, ASpeedDoublingMidCycleKeepsTheFractionLeftOrPaysAtOnce) {
    // With 4 of 10 s run, 0.6 of the cycle is left, which is 3 s of the new 5. With 6 s run, more
    // time has passed than the new cycle lasts, so it pays at once, although the fraction alone
    // would still leave 2 s.
    struct Case {
        float runSeconds;
        bool paysAtOnce;
        float leftAfter;
    };
    for (const Case c : {Case{4.0f, false, 3.0f}, Case{6.0f, true, 0.0f}}) {
        CardWorld w(OneCard(10.0f));
        ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
        GeneratorScript& card = w.Card("Miner");
        // basicTime counts down from tempTime, so their difference is the time run so far.
        w.h().StepUntil([&] { return card.tempTime - card.basicTime >= c.runSeconds; });
        // The stop comes on the first frame at or past the wanted time, so the real value is kept
        // for the exact formula below.
        const float run = card.tempTime - card.basicTime;
        w.Bus().Send("On_UpdateSpeedMiner", engine::Payload(0));
        EXPECT_FLOAT_EQ(card.tempTime, 5.0f);
        if (c.paysAtOnce) {
            // No frame is stepped after the message: the payout happens while the message is
            // handled.
            EXPECT_EQ(w.Payouts(), 1u) << "run " << c.runSeconds;
            EXPECT_FALSE(card.timerStart);
        } else {
            EXPECT_EQ(w.Payouts(), 0u);
            EXPECT_TRUE(card.timerStart);
            EXPECT_NEAR(card.basicTime, 5.0f - 5.0f * run / 10.0f, 1e-4f);
            EXPECT_NEAR(card.basicTime, c.leftAfter, 0.02f);
            w.h().StepSeconds(c.leftAfter - 0.05f);
            EXPECT_EQ(w.Payouts(), 0u);
            w.h().StepSeconds(0.1f);
            EXPECT_EQ(w.Payouts(), 1u);
        }
    }
}

TEST(GeneratorCycle, ASpeedDoublingWithoutARecordEntryDoesNothing) {
    CardWorld w(OneCard(10.0f));
    // The saved entry decides whether the message counts. With it gone, the length stays at 10 s
    // and the entry is not created again.
    w.h().store().DeleteKey("btnName_Miner?tag=UpgradeLevel");
    w.Bus().Send("On_UpdateSpeedMiner", engine::Payload(0));
    EXPECT_FLOAT_EQ(w.Card("Miner").tempTime, 10.0f);
    EXPECT_FALSE(w.h().store().Exists("btnName_Miner?tag=UpgradeLevel"));
}

TEST(GeneratorCycle, FactorMessagesChangeTheProfitAndTheBadges) {
    WorldSetup setup = OneCard(1.0f);
    setup.cards[0].baseProfit = 2.0;
    setup.cards[0].level = 3;
    CardWorld w(setup);
    GeneratorScript& card = w.Card("Miner");
    auto& catalogue = *w.h().Find("Generators")->GetComponent<MainGeneratorScript>();
    // The link to the card and the badge with its label are set up by hand here, because the badge
    // is driven by this component and not by the card.
    catalogue.gen = card.GetHandle<GeneratorScript>();
    auto& badge = w.h().Find("Generators")->AddChild("Badge");
    badge.AddChild("Label").AddComponent<engine::Text>();
    catalogue.totalMultiplier.push_back(badge.GetHandle());

    EXPECT_DOUBLE_EQ(card.earningsPerCycle, 6.0);
    // The badge follows in the next frame, not in the message, so a step comes before each look at
    // it.
    w.h().Step();
    EXPECT_FALSE(badge.activeSelf());

    w.Bus().Send("OnSetAdMultiplier", engine::Payload(2.0));
    w.Bus().Send("OnPermanentMultiplier", engine::Payload(2.0));
    EXPECT_DOUBLE_EQ(card.permanentMultiplier, 2.0);
    // A second message of 2 raises the factor from 2 to 4 instead of replacing it, and the result
    // is saved.
    w.Bus().Send("OnPermanentMultiplier", engine::Payload(2.0));
    EXPECT_DOUBLE_EQ(card.permanentMultiplier, 4.0);
    EXPECT_DOUBLE_EQ(w.h().store().Load("btnName_Miner?tag=PermanentMultiplier", 0.0), 4.0);
    w.Bus().Send("OnSetExplorationMultiplier", engine::Payload(0.5));
    w.Bus().Send("On_UnlockedMultiplier_Miner", engine::Payload(3.0));
    EXPECT_DOUBLE_EQ(w.h().store().Load("btnName_Miner?tag=UnlockedprofitMultiplier", 0.0), 3.0);
    // (2 + 4 + 0 + 0.5) × 3 × (2 × 3)
    EXPECT_DOUBLE_EQ(card.TotalMultiplierAdditive, 6.5);
    EXPECT_DOUBLE_EQ(card.earningsPerCycle, 6.5 * 3.0 * 6.0);
    EXPECT_EQ(w.Text("Miner", "itemAmountTextPort"), "$117");
    w.h().Step();
    EXPECT_TRUE(badge.activeSelf());
    EXPECT_EQ(w.h().Text("Generators/Badge/Label"), "MULTIPLIER X6.5");

    // The boost ends and nothing else adds: the term is 1 again and the badge hides.
    w.Bus().Send("OnSetAdMultiplier", engine::Payload(1.0));
    w.Bus().Send("OnSetExplorationMultiplier", engine::Payload(0.0));
    // Written straight to the field, so the refresh message is needed to have the profit worked
    // out again.
    card.permanentMultiplier = 1.0;
    w.Bus().Send("OnRefreshGeneratorMoney", engine::Payload(0));
    // The field holds the bare sum, in which factors of 1 are left out, so it reads 0 although the
    // profit uses a term of 1.
    EXPECT_DOUBLE_EQ(card.TotalMultiplierAdditive, 0.0);
    w.h().Step();
    EXPECT_FALSE(badge.activeSelf());
}

TEST(GeneratorCycle, MilestoneBarShowsTheWayToTheNextMilestoneAndFlashesFullWhenReached) {
    CardWorld w(OneCard(1.0f, 1e9));
    GeneratorScript& card = w.Card("Miner");
    MilestoneLevels tracker{{25, 50, 100}, false};
    // Captured by reference, so the change to the tracker further down reaches the card without
    // setting the function again.
    card.getNumLevels = [&tracker] { return tracker; };
    auto* bar = w.h().Find(CardPath("Miner", "fillLevelPort"))->GetComponent<engine::Image>();

    w.h().store().Save("btnName_Miner?tag=Unlocked", 1);
    // The message adds to the level: 1 + 29 = 30. With one milestone reached the bar runs from 25
    // to 50, and (30 - 25) / 25 is 0.2.
    w.Bus().Send("OnLevelUpgrade_Miner_Level", engine::Payload(29.0));
    card.OnCheckUnlock_Small_Fill();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.2f);

    // Level 50 reaches the second milestone. The bar shows full for about a second and then falls
    // to the true share on the way to 100, which is (50 - 50) / 50 = 0.
    w.Bus().Send("OnLevelUpgrade_Miner_Level", engine::Payload(20.0));
    w.h().store().Save("btnName_Miner?tag=Unlocked", 2);
    card.OnCheckUnlock_Small_Fill();
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    w.h().StepSeconds(0.9f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    w.h().StepSeconds(0.2f);
    EXPECT_EQ(bar->fillAmount(), 0.0f);

    // Every milestone reached: the bar stays full.
    tracker.OnDoneUnlock = true;
    w.h().store().Save("btnName_Miner?tag=Unlocked", 3);
    card.OnCheckUnlock_Small_Fill();
    // Twice the length of the flash, so a bar that was only flashing would have dropped by now.
    w.h().StepSeconds(2.0f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
}

}  // namespace
}  // namespace game_test

namespace game_test {
using namespace game;
namespace {

TEST(GeneratorCycle, TheCloudRestoresStopMessageEndsARunningCycleWithoutAPayout) {
    CardWorld w(OneCard(3.0f));
    ASSERT_TRUE(w.h().Click(CardPath("Miner", "buyBtn")));
    w.h().StepSeconds(1.0f);
    w.Bus().Send("OnFirebaseDatabaseGenerator", engine::Payload(0));
    EXPECT_FALSE(w.Card("Miner").timerStart);
    // Well past the 2 s the cycle had left, so a timer still running unseen would have paid.
    w.h().StepSeconds(5.0f);
    EXPECT_EQ(w.Payouts(), 0u);
}

}  // namespace
}  // namespace game_test
