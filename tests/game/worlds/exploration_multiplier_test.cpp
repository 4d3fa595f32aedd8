/*
 * Sends exploration rewards over the bus and checks how ExplorationMultiplierTimeHandler runs
 * them. A reward carries seconds and a multiplier; the handler broadcasts the value, shows a badge
 * on two buttons, counts down and broadcasts 0 when the time is used up. The tests also move the
 * clock across a pause, a restart and a kill to check what is restored from the store. The fixture
 * loads the world in its constructor, but after Restart or Kill a test registers and loads it
 * again itself.
 */
#include "game/worlds/exploration_multiplier_time_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

constexpr const char* kBadges[] = {"Exploration/ExplorationBtn/Badge", "Exploration/ExplorationBtnPort/Badge"};

// "Exploration" with the handler and two entry buttons whose child 1 is the badge.
void BuildMultiplierWorld(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("Exploration");
    auto& handler = root.AddComponent<ExplorationMultiplierTimeHandler>();
    handler.timeShowup = 0.0f;
    for (const char* name : {"ExplorationBtn", "ExplorationBtnPort"}) {
        engine::SceneObject& button = root.AddChild(name);
        // Occupies child slot 0. Without it the badge would not be child 1.
        button.AddChild("Icon");
        engine::SceneObject& badge = button.AddChild("Badge");
        badge.AddChild("MultiplierText").AddComponent<engine::Text>();
        badge.AddChild("Timer").AddComponent<engine::Text>();
        handler.btnMultiplier.push_back(button.GetHandle());
    }
}

class ExplorationMultiplier : public ::testing::Test {
protected:
    ExplorationMultiplier() {
        h.Register("World", BuildMultiplierWorld);
        h.Load("World");
    }
    ExplorationMultiplierTimeHandler& Handler() { return h.Component<ExplorationMultiplierTimeHandler>("Exploration"); }
    // The order inside the payload matters: seconds first, then the multiplier.
    void Collect(double seconds, double multiplier) {
        h.engine().GetBus().Send("OnStartMultiplierExploration", engine::Payload(std::vector<double>{seconds, multiplier}));
    }
    // The values the cards were told, in order.
    std::vector<double> Broadcasts() {
        std::vector<double> values;
        for (const auto& r : h.bus().Sent("OnSetExplorationMultiplier")) {
            EXPECT_FLOAT_EQ(r.delay, 0.3f);
            // A payload that is not a number appears as -1, so it breaks the comparison instead of
            // being skipped.
            values.push_back(r.payload.AsDouble().value_or(-1.0));
        }
        return values;
    }
    // Not the opposite of BadgesHidden: if just one badge is active, both return false.
    bool BadgesShown() const { return h.Active(kBadges[0]) && h.Active(kBadges[1]); }
    bool BadgesHidden() const { return !h.Active(kBadges[0]) && !h.Active(kBadges[1]); }

    harness::Harness h;
};

TEST_F(ExplorationMultiplier, ANewRewardReplacesTheRunningOneValueAndTimeAlike) {
    EXPECT_TRUE(BadgesHidden());
    Collect(4 * 3600.0, 3.0);
    h.StepSeconds(2 * 3600.0f, 1.0f);  // x3 with two hours left
    Collect(3600.0, 2.0);
    h.Step();
    EXPECT_EQ(Handler().numExplorationMultiplier, 2.0);
    // Adding the two hours left to the new hour would give 10800; the new reward's 3600 seconds
    // stand alone, less the frame stepped.
    EXPECT_NEAR(Handler().timeShowup, 3600.0f, 0.1f);
    EXPECT_EQ(Broadcasts(), (std::vector<double>{3.0, 2.0}));
    EXPECT_TRUE(BadgesShown());
    EXPECT_EQ(h.Text(std::string(kBadges[0]) + "/MultiplierText"), "x2");
    // One frame below 3600 seconds already reads 59:59, so the fraction is cut off and not rounded
    // up.
    EXPECT_EQ(h.Text(std::string(kBadges[1]) + "/Timer"), "00:59:59");
    EXPECT_EQ(h.store().Load("ExplorerMultiplier", 0.0), 2.0);
}

TEST_F(ExplorationMultiplier, RunningOutInPlayOrWhileAwayTellsTheCardsZeroAndHidesTheBadges) {
    Collect(2.0, 3.0);
    h.StepSeconds(2.5f);
    EXPECT_FALSE(Handler().OnStartTime);
    EXPECT_EQ(Broadcasts(), (std::vector<double>{3.0, 0.0}));
    EXPECT_TRUE(BadgesHidden());

    // Drops the first reward's messages, so the list below holds only 2 and the closing 0.
    h.bus().Clear();
    Collect(100.0, 2.0);
    h.Step();
    h.Pause();
    // 200 seconds pass against a reward of 100, so it runs out while the app is paused.
    h.AdvanceClock(200.0);
    h.Resume();
    h.Step();
    EXPECT_EQ(Handler().numExplorationMultiplier, 0.0);
    EXPECT_EQ(Broadcasts(), (std::vector<double>{2.0, 0.0}));
    EXPECT_TRUE(BadgesHidden());
    // The -1 defaults tell a stored 0 from a key that is missing.
    EXPECT_EQ(h.store().Load("ExplorerMultiplier", -1.0), 0.0);
    EXPECT_EQ(h.store().Load("ExplorerMultiplierSetTime", -1.0f), 0.0f);
}

TEST_F(ExplorationMultiplier, AReloadTellsTheNewWorldTheValueWithItsSecondsLessTheTimeAway) {
    Collect(3600.0, 2.0);
    h.StepSeconds(60.0f, 1.0f);
    h.Restart();
    h.AdvanceClock(600.0);
    h.Register("World", BuildMultiplierWorld);
    h.Load("World");
    EXPECT_TRUE(Handler().OnStartTime);
    // 60 seconds played and 600 away leave 2940 of the 3600.
    EXPECT_NEAR(Handler().timeShowup, 3600.0f - 60.0f - 600.0f, 1.5f);
    EXPECT_EQ(Broadcasts(), (std::vector<double>{2.0}));
    EXPECT_TRUE(BadgesShown());
}

TEST_F(ExplorationMultiplier, AnAppKilledRightAfterTheCollectKeepsTheMultiplierAndItsSeconds) {
    Collect(3600.0, 3.0);
    h.Step();
    h.AdvanceClock(100.0);
    // Only one frame has run since the collect, so the value and its seconds must already be in
    // the store by now. The 100 seconds before the kill still count, leaving 3500.
    h.Kill();
    h.Register("World", BuildMultiplierWorld);
    h.Load("World");
    EXPECT_EQ(Handler().numExplorationMultiplier, 3.0);
    EXPECT_NEAR(Handler().timeShowup, 3500.0f, 1.0f);
    EXPECT_EQ(Broadcasts(), (std::vector<double>{3.0}));
}

TEST_F(ExplorationMultiplier, ARewardWithoutBothNumbersChangesNothing) {
    // Holds the seconds but no multiplier; the handler must neither start a countdown nor write a
    // save key.
    h.engine().GetBus().Send("OnStartMultiplierExploration", engine::Payload(std::vector<double>{3600.0}));
    h.Step();
    EXPECT_FALSE(Handler().OnStartTime);
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_FALSE(h.store().Exists("ExplorerMultiplier"));
}

}  // namespace
}  // namespace game_test
