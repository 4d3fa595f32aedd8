// Play time across runs and days, the 120 s cash check, and the tap window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "analytics_test_world.h"
#include "engine/device/device.h"
#include "game/common/general_date_text.h"

namespace game_test {
namespace {

using engine::AnalyticsParameter;

// The general date text of `hours` before the harness clock's now.
std::string HoursAgo(harness::Harness& h, double hours) {
    // The hours pass through a count of seconds held as a double, so fractions work, and a
    // negative value gives a date ahead of now: -30 means 30 hours in the future.
    const auto ago = std::chrono::duration_cast<engine::SystemTime::duration>(std::chrono::duration<double>(hours * 3600.0));
    return game::GeneralDateText::Write(h.clock().LocalNow() - ago, h.engine().GetDevice().culture());
}

// The member hides the free function of the same name, so a test that builds a second world must
// call game_test::HoursAgo with that world's harness.
struct PlayTimeTest : ::testing::Test, AnalyticsWorld {
    std::string HoursAgo(double hours) { return game_test::HoursAgo(h, hours); }
};

TEST_F(PlayTimeTest, PlayTimeGoesOnAfterLessThanADayAwayAndRestartsAfterOne) {
    struct Case {
        const char* left;  // the saved "DayCheckToday"
        double hoursAgo;
        double expected;
    };
    // 500 s are saved before each run. They survive 23 h away, and also a saved date that lies 30
    // h ahead, but are dropped after 25 h or when the date cannot be read.
    const Case cases[] = {
        {"23 h ago", 23.0, 500.0},
        {"25 h ago", 25.0, 0.0},
        {"a clock set back", -30.0, 500.0},
        {"unreadable: as on a first run", 0.0, 0.0},
    };
    // Each row gets a world of its own, because the values must be in the store before the scene
    // loads and creates the tracker.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        AnalyticsWorld run;
        run.h.store().Save("TimeSpentInApp", 500.0f);
        run.h.store().Save("DayCheckToday",
                           c.expected == 0.0 && c.hoursAgo == 0.0 ? std::string("31/31/31") : game_test::HoursAgo(run.h, c.hoursAgo));
        run.h.Load("MainScene");
        EXPECT_NEAR(run.playTime().TimeSpentInApp, c.expected, 0.1) << "one frame played";
        // The start value was written back before the first frame was added, so this comparison is
        // exact while the one above needs a tolerance. The default of -1 would show a missing key.
        EXPECT_FLOAT_EQ(run.h.store().Load("TimeSpentInApp", -1.0f), static_cast<float>(c.expected));
    }
}

TEST_F(PlayTimeTest, AFirstRunSavesItsStartAndEachLeavingSavesTheTimeAndTheDate) {
    h.Load("MainScene");
    EXPECT_TRUE(h.store().Exists("TimeSpentInApp"));
    // Loading saves the total but no date. The date first appears with the leaving that Pause
    // brings about below.
    EXPECT_FALSE(h.store().Exists("DayCheckToday"));
    h.StepSeconds(30.0f);
    h.Pause();
    EXPECT_NEAR(h.store().Load("TimeSpentInApp", 0.0f), 30.0f, 0.1f);
    EXPECT_EQ(h.store().Load("DayCheckToday", std::string()), HoursAgo(0.0));
    // Two days in the background: the play time starts again on the return.
    h.AdvanceClock(48.0 * 3600.0);
    h.Resume();
    // Exactly zero, because the return itself resets the total and no frame has run since.
    EXPECT_DOUBLE_EQ(playTime().TimeSpentInApp, 0.0);
    h.StepSeconds(10.0f);
    h.Restart();
    h.Load("MainScene");
    EXPECT_NEAR(playTime().TimeSpentInApp, 10.0, 0.1) << "the quit saved it";
}

TEST_F(PlayTimeTest, TheCashCheckRunsEvery120SecondsOfPlayAndNotInTheBackground) {
    h.Load("MainScene");
    wallet().totalMoney = 2e9;
    // Checks are counted by the events they send to analytics, so one that sent nothing would not
    // show here.
    auto checks = [this] { return Hosted("User_Cash_Achievements").size(); };
    h.StepSeconds(119.5f);
    EXPECT_EQ(checks(), 0u);
    h.StepSeconds(1.0f);
    EXPECT_EQ(checks(), 1u);
    h.Pause();
    h.AdvanceClock(3600.0);
    h.Step(600);  // a paused app runs no frames
    h.Resume();
    // Play stands at 120.5 s. Another 100 s make 220.5, short of the second mark at 240, and the
    // last 20 s make 240.5. Had the hour in the background counted, the second check would have
    // come already.
    h.StepSeconds(100.0f);
    EXPECT_EQ(checks(), 1u) << "time away does not count";
    h.StepSeconds(20.0f);
    EXPECT_EQ(checks(), 2u);
}

// At this size neighbouring floats lie 0.0625 apart. A frame of 1/60 s is about 0.0167, less than
// half of that, so adding it to a float would round back to the old value. The running total must
// stay a double.
TEST_F(PlayTimeTest, PlayTimeKeepsGrowingFarPastWhatAFloatCanAddAFrameTo) {
    // 2^19 s: a float sum would stop here at 60 frames a second.
    h.store().Save("TimeSpentInApp", 524288.0f);
    h.store().Save("DayCheckToday", HoursAgo(1.0));
    h.Load("MainScene");
    h.StepSeconds(60.0f);
    EXPECT_NEAR(playTime().TimeSpentInApp, 524348.0, 0.1);
    h.Pause();
    // Rounding to a float happens once per save, not once per frame, so its error of at most about
    // 0.03 s does not build up while playing.
    EXPECT_NEAR(h.store().Load("TimeSpentInApp", 0.0f), 524348.0f, 0.1f) << "still saved as a float";
}

TEST_F(PlayTimeTest, ATapIsCountedSavedAndReported) {
    h.Load("Chicago");
    h.engine().GetBus().Send("OnTapGA_Report", engine::Payload("OnGeneratorBtnBuy"));
    h.engine().GetBus().Send("OnTapGA_Report", engine::Payload("OnGeneratorBtnBuy"));
    EXPECT_EQ(h.store().Load("numTapped", 0), 2);
    const auto taps = Hosted("TrackingTap");
    ASSERT_EQ(taps.size(), 2u);
    // The text sent with the tap becomes a parameter's key, with 1.0 as its value. The running
    // count goes to the store and not into the event.
    EXPECT_EQ(taps[0].parameters, (engine::AnalyticsParameters{{"OnGeneratorBtnBuy", 1.0}, {"RoomName", std::string()}}));
}

TEST_F(PlayTimeTest, TheTapWindowRestartsOnlyWhenTwoWholeDaysOldAtCreationOrReturn) {
    struct Case {
        double hoursAgo;
        int32_t count;
        bool restarted;
    };
    // The two ages lie on either side of 48 h, so the first keeps its 5 taps and the second starts
    // again at 0.
    for (const Case c : {Case{47.0, 5, false}, Case{49.0, 0, true}}) {
        SCOPED_TRACE(c.hoursAgo);
        AnalyticsWorld run;
        const std::string opened = game_test::HoursAgo(run.h, c.hoursAgo);
        run.h.store().Save("TapDate", opened);
        run.h.store().Save("numTapped", int32_t{5});
        run.h.Load("MainScene");
        EXPECT_EQ(run.taps().numTap, c.count);
        EXPECT_EQ(run.h.store().Load("numTapped", -1), c.count);
        // The date is compared as text with the one saved before loading, so a rewritten date
        // shows even when the count alone would not tell.
        EXPECT_EQ(run.h.store().Load("TapDate", std::string()) != opened, c.restarted);
    }
    // A long stay in the foreground counts into the window it began in; the return checks it.
    h.Load("MainScene");
    h.engine().GetBus().Send("OnTapGA_Report", engine::Payload("OnSoundOff"));
    h.AdvanceClock(72.0 * 3600.0);
    h.engine().GetBus().Send("OnTapGA_Report", engine::Payload("OnSoundOn"));
    // The window is 72 h old by now, yet the second tap still adds to it, since a tap does not
    // check the age.
    EXPECT_EQ(taps().numTap, 2);
    h.Pause();
    // No clock time passes between pausing and resuming, so it is the age of the window and not
    // the length of the absence that restarts it.
    h.Resume();
    EXPECT_EQ(taps().numTap, 0);
    EXPECT_EQ(h.store().Load("TapDate", std::string()), HoursAgo(0.0));
}

TEST_F(PlayTimeTest, ASecondTrackerArrivingWithAWorldLeavesOneSetOfListeners) {
    for (const char* second : {"Las Vegas", "Unmarked"}) {
        SCOPED_TRACE(second);
        AnalyticsWorld run;
        run.h.Load("MainScene");
        run.h.Load(second);
        run.h.Step(2);
        // Throws away the events gathered while the two scenes loaded, so that only the two
        // messages below are counted.
        run.analytics().TakeNew();
        run.h.engine().GetBus().Send("OnTapGA_Report", engine::Payload("OnGeneratorBtnBuy"));
        run.h.engine().GetBus().Send("OnSendAnalytics_Orvask", engine::Payload(std::vector<std::string>{"Unlocked", "Pizza"}));
        EXPECT_EQ(run.analytics().TakeNew().size(), 2u) << "one tap event and one engine event";
        // With a second set of listeners one tap would be counted twice.
        EXPECT_EQ(run.h.store().Load("numTapped", 0), 1);
        EXPECT_EQ(game::TimeTrackerScript::instance(run.h.engine()), &run.playTime());
    }
}

}  // namespace
}  // namespace game_test
