/*
 * Checks the daily allowance of launch videos: five a day, each taking three hours off the room
 * countdowns. A watched video arrives as a bus message; the manager lowers the saved count and
 * sends the cut on for the rooms to apply. The count returns to five once a whole day has passed
 * since the saved date, which is checked on returning to the game. Scenes come from the shared
 * rooms world, under the names of two different worlds.
 */
#include "game/services/launch_time_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/general_date_text.h"
#include "harness/harness.h"
#include "rooms_test_world.h"

namespace game_test {
using namespace game;
namespace {

class LaunchVideos : public ::testing::Test {
protected:
    LaunchVideos() {
        h.Register("MainScene", [](engine::Scene& s) { BuildRoomsWorld(s, "MainScene"); });
        h.Register("Las Vegas", [](engine::Scene& s) { BuildRoomsWorld(s, "Las Vegas"); });
    }

    // Looked up on each call and not kept, because tests load a world more than once.
    LaunchTimeManager& Launch() { return h.Component<LaunchTimeManager>("BusinessManager"); }
    engine::SaveStore& Store() { return h.store(); }
    void Watched() { h.engine().GetBus().Send("OnLaunchAds", engine::Payload(0)); }
    // The copy is "Launch" or "LaunchPort", the two popups of the shared world.
    std::string Message(const char* copy) { return h.Text(std::string("BusinessManager/") + copy + "/LookingToLunch/MessageText"); }

    harness::Harness h;
};

TEST_F(LaunchVideos, FirstStartStampsTheDayAndLeavesTheCountUnsaved) {
    h.Load("MainScene");
    const std::string stamped = Store().Load("Launchbutton", std::string());
    EXPECT_EQ(stamped, GeneralDateText::Now(h.clock(), h.engine().GetDevice().culture()));
    // The harness clock starts at this fixed time, which also pins the date's format.
    EXPECT_EQ(stamped, "1/5/2026 10:00:00 AM");
    // The allowance of five is held in memory only; the key appears with the first watched video.
    EXPECT_FALSE(Store().Exists("LaunchTimeAds"));
    EXPECT_EQ(Launch().numLunchAds, 5);
    EXPECT_GE(h.bus().Count("OnSetupAdsBtn"), 1u);
    EXPECT_FALSE(h.Active("BusinessManager/Launch"));

    h.engine().GetBus().Send("OnShowWatchLauch", engine::Payload(0));
    EXPECT_TRUE(h.Active("BusinessManager/Launch"));
    EXPECT_TRUE(h.Active("BusinessManager/LaunchPort"));
    EXPECT_EQ(Message("LaunchPort"), "You have 5 more ads you can watch today!");
    EXPECT_EQ(*h.bus().Last("OnTapGA_Report")->payload.AsString(), "OnShowLaunchPopupAds");
}

TEST_F(LaunchVideos, EachVideoCutsThreeHoursAndTheCountStopsAtZero) {
    h.Load("MainScene");
    h.engine().GetBus().Send("OnShowWatchLauch", engine::Payload(0));
    // Runs one video past the allowance. The saved count goes 4, 3, 2, 1, 0 and stays at 0, and
    // the sixth video still sends its cut.
    for (int video = 1; video <= 6; ++video) {
        h.bus().Clear();
        Watched();
        // The default of -1 tells a missing key from a count that has reached 0.
        EXPECT_EQ(Store().Load("LaunchTimeAds", -1), std::max(5 - video, 0)) << video;
        ASSERT_EQ(h.bus().Count("OnReduceTimeLaunch"), 1u);
        // A float, not a double: the rooms read it as the float it is.
        EXPECT_EQ(h.bus().Last("OnReduceTimeLaunch")->payload.AsFloat(), 10800.0f);
        EXPECT_FALSE(h.bus().Last("OnReduceTimeLaunch")->payload.AsDouble().has_value());
    }
    // The open popup keeps the count it opened with.
    EXPECT_EQ(Message("Launch"), "You have 5 more ads you can watch today!");
    Launch().OnCloseLaunchPopup();
    EXPECT_FALSE(h.Active("BusinessManager/Launch"));
    EXPECT_EQ(*h.bus().Last("OnTapGA_Report")->payload.AsString(), "OnCloseLaunchPopupAds");
    Launch().OnShowLaunchPopup();
    // The text is written when the popup opens, so only reopening it brings the count up to date.
    EXPECT_EQ(Message("Launch"), "You have 0 more ads you can watch today!");
    EXPECT_EQ(*h.bus().Last("PopButton")->payload.AsInt(), 1);
}

TEST_F(LaunchVideos, TheCountComesBackAWholeDayAfterTheLastReset) {
    struct Case {
        double away;
        int count;
    };
    // One second short of a day leaves the count at 0, exactly 86400 seconds restores it, and
    // three days give five again, not fifteen.
    for (const Case c : {Case{86399.0, 0}, Case{86400.0, 5}, Case{3.0 * 86400.0, 5}}) {
        SCOPED_TRACE(c.away);
        // Each round starts with a reset dated now and no videos left, whatever the round before
        // it saved.
        Store().Save("Launchbutton", GeneralDateText::Now(h.clock(), h.engine().GetDevice().culture()));
        Store().Save("LaunchTimeAds", int32_t{0});
        h.Load("MainScene");
        // The clock moves while the game is paused, so the day is found to be over on Resume and
        // not by a running frame.
        h.Pause();
        h.AdvanceClock(c.away);
        h.Resume();
        EXPECT_EQ(Launch().numLunchAds, c.count);
        EXPECT_EQ(Store().Load("LaunchTimeAds", -1), c.count);
    }
    // A date that does not read is no date: stamped anew, the count kept.
    Store().Save("Launchbutton", std::string("yesterday"));
    // A count of 2, and not 0 or 5, shows that an unreadable date neither resets nor clears it.
    Store().Save("LaunchTimeAds", int32_t{2});
    h.Load("Las Vegas");
    EXPECT_EQ(Launch().numLunchAds, 2);
    EXPECT_EQ(Store().Load("Launchbutton", std::string()), GeneralDateText::Now(h.clock(), h.engine().GetDevice().culture()));
}

TEST_F(LaunchVideos, AVideoWatchedAtHomeCutsTheCountdownsAfterTravel) {
    Store().Save("OpenLasVegas", 20000.0f);
    h.Load("MainScene");
    h.Load("Las Vegas");
    // Sent after both loads, so the countdown has already been carried from one world to the next
    // when the cut is applied.
    Watched();
    // 20000 - 10800 = 9200 seconds; the tolerance of one second allows for the time that runs
    // during the loads.
    EXPECT_NEAR(Store().Load("OpenLasVegas", 0.0f), 20000.0f - 10800.0f, 1.0f);
    EXPECT_EQ(Store().Load("LaunchTimeAds", -1), 4);
}

}  // namespace
}  // namespace game_test
