// Explorations in a world: the entry buttons, the list by weekday, a mission's start, boost,
// countdown across leaves, restarts and kills, its end, the reward screens and the time warp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_traversal.h"
#include "game/common/time_stamp.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/services/ad_manager_script.h"
#include "game/worlds/exploration_multiplier_time_handler.h"
#include "game/worlds/exploration_script_new.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {
namespace {

using game::ExplorationScriptNew;

// Landscape and portrait hold separate copies of the screen. The suffixes below are appended to
// either, so one test can press a button in one copy and read the other.
const std::string kLand = "ExplorationScreen/LandScape/ExplorationPanel";
const std::string kPort = "ExplorationScreen/Portrait/ExplorationPanelPort";
const std::string kCards = "/List/Expedition/Scroll/ItemContainer/";
const std::string kButton = "/Mission/Body/Bottom/StartBtn";
constexpr const char* kWorld = "Las Vegas";

engine::SystemTime At(const char* iso) {
    engine::SystemTime t;
    engine::ParseIsoTime(iso, t);
    return t;
}

// Holds one harness with the scenes, and helpers for the three ways a mission can be interrupted:
// leaving the world, a proper restart and a kill that stores nothing on the way out.
struct Explorations : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    void SetUp() override {
        h.clock().Set(At("2026-01-05T10:00:00Z"));  // a Monday
        // A scene without content gives tests a place to go when they need to leave a world
        // without entering another.
        h.Register("Empty", [](engine::Scene&) {});
    }
    // Leaves the world (which stores what runs) and starts from an empty save.
    void Fresh() {
        // The leave has to come before the deletion. In the other order the leave would write the
        // running mission into the save just emptied.
        h.Load("Empty");
        Store().DeleteAll();
    }
    // Waits slightly longer than the half second after which the entry buttons appear. These 0.6
    // seconds also run off a mission's countdown, which is why they return in the expected times
    // below.
    void Enter(const char* world = kWorld) {
        h.Load(world);
        h.StepSeconds(0.6f);
    }
    ExplorationScriptNew& Script() { return h.Component<ExplorationScriptNew>("Exploration"); }
    engine::SaveStore& Store() { return h.store(); }
    // Sets the manager's flag directly, so a test can choose whether a video is on offer without
    // waiting for one to load.
    void Ads(bool available) { h.Component<game::AdManagerScript>("Managers/AdManager").ifHasAdsAvailable = available; }
    void Open() { ASSERT_TRUE(h.Click("ExplorationScreen/MainLandScape/ExplorationBtn")); }
    // Goes the player's way through intro and list, so it works only while no mission is running
    // or waiting to be collected.
    void StartCard(const std::string& card) {
        Open();
        ASSERT_TRUE(h.Click(kLand + "/Intro/StartBtn"));
        ASSERT_TRUE(h.Click(kLand + kCards + card + "/Body/Bottom/StartBtn"));
    }
    std::string Label(const std::string& copy = kLand) { return h.Text(copy + kButton + "/Text"); }
    bool Pressable(const std::string& copy = kLand) { return h.Component<engine::Button>(copy + kButton).interactable(); }
    // A mission as a store left by an earlier run: its kind, seconds and cooldown left, stamped
    // `away` seconds before now.
    void Saved(const char* kind, float left, float cooldown, double away) {
        Store().Save("ActiveExploration", kind);
        Store().Save("ExplorationSetTime", left);
        Store().Save("ExplorationSetTimeBoost", cooldown);
        Store().Save("ExplorationTimeLeftOffline", game::TimeStamp::Now(h.clock()));
        h.AdvanceClock(away);
    }
    // Quits, stays away `away` seconds, boots again on the same folder and enters the world.
    void Reboot(double away = 0.0) {
        h.Restart();
        h.AdvanceClock(away);
        Enter();
    }
    // Collects the texts of one message type in the order sent. The paired report carries a list
    // whose second element is the text looked for, the others carry the text itself; payloads of
    // another kind are skipped.
    std::vector<std::string> Reports(const char* type) {
        std::vector<std::string> out;
        const bool pairs = std::string_view(type) == "OnGA_Report_New";
        for (const auto& r : h.bus().Sent(type)) {
            if (pairs) {
                if (auto list = r.payload.AsStrings()) out.push_back((*list)[1]);
            } else if (auto text = r.payload.AsString()) {
                out.push_back(*text);
            }
        }
        return out;
    }
};

TEST_F(Explorations, EntryButtonsShowHalfASecondAfterEnteringAWorldAndTheRareCardOnlyMidweekOrSunday) {
    // Loaded directly and not through Enter, because the moment before the buttons appear is part
    // of the check.
    h.Load(kWorld);
    EXPECT_FALSE(h.Active("ExplorationScreen/MainLandScape/ExplorationBtn"));
    h.StepSeconds(0.6f);
    EXPECT_TRUE(h.Active("ExplorationScreen/MainLandScape/ExplorationBtn"));
    EXPECT_TRUE(h.Active("ExplorationScreen/MainPortrait/ExplorationBtnPort"));
    Open();
    EXPECT_TRUE(h.Active(kLand));
    EXPECT_TRUE(h.Active(kLand + "/Intro"));
    ASSERT_TRUE(h.Click(kLand + "/Intro/StartBtn"));
    // Monday: three "Local Supply" cards.
    for (const std::string& copy : {kLand, kPort}) {
        const engine::SceneObject* rare = h.Find(copy + kCards + "Rare");
        ASSERT_NE(rare, nullptr);
        // The rare card exists on a Monday but is switched off, so the check reads its own flag.
        EXPECT_FALSE(rare->activeSelf());
        for (const char* card : {"Common0", "Common1", "Common2"}) {
            EXPECT_TRUE(h.Find(copy + kCards + card)->activeSelf()) << card;
            EXPECT_EQ(h.Text(copy + kCards + card + "/Header/Title"), "Local Supply");
            EXPECT_EQ(h.Text(copy + kCards + card + "/Body/Item/AmountReward"), "Up to 20");
        }
    }
    // The third common mission lasts 8 hours.
    EXPECT_EQ(h.Text(kLand + kCards + "Common2/Header/BgTime/Text01"), "08:00:00");

    // A Sunday and a Wednesday, the days on which the rare card is offered. The world is entered
    // again after each change of date, since the list is expected to follow the day at entry.
    for (const char* sunday : {"2026-01-04T10:00:00Z", "2026-01-07T10:00:00Z"}) {
        h.clock().Set(At(sunday));
        Enter();
        EXPECT_TRUE(h.Find(kPort + kCards + "Rare")->activeSelf()) << sunday;
        EXPECT_EQ(h.Text(kPort + kCards + "Rare/Header/Title"), "Demand for Protection");
        EXPECT_EQ(h.Text(kPort + kCards + "Rare/Header/BgTime/Text01"), "12:00:00");
    }
}

// Sets the script's flags directly and asks for one button update per row. A completed and ended
// mission shows Collect whatever the videos do. Otherwise a running one offers Boost when allowed
// and a video is there, says that there are no ads when only the video is missing, and stays
// unpressable during the cooldown.
TEST_F(Explorations, TheMissionButtonFollowsTheStateAndTheVideos) {
    Enter();
    ExplorationScriptNew& s = Script();
    struct Case {
        bool running, allowed, complete, ended, video;
        const char* label;  // "-" when left as it was
        bool pressable;
    };
    const Case cases[] = {
        {true, true, false, false, true, "Boost", true},   {true, true, false, false, false, "No Ads Available", false},
        {true, false, false, false, true, "Boost", false}, {true, false, false, false, false, "Boost", false},
        {false, false, true, true, true, "Collect", true}, {false, false, true, true, false, "Collect", true},
        {true, true, true, true, true, "Collect", true},   {false, false, true, false, true, "Boost", false},
        {false, true, false, false, true, "-", true},      {false, true, false, false, false, "Boost", false},
    };
    for (const Case& c : cases) {
        // Each row starts from a pressable button with a placeholder label, so an update that
        // leaves the button alone can be told from one that writes the same values.
        h.Component<engine::Button>(kLand + kButton).SetInteractable(true);
        h.Component<engine::Text>(kLand + kButton + "/Text").SetText("-");
        s.OnStartTime = c.running;
        s.OnCanBoostExploration = c.allowed;
        s.OnCompleteExploration = c.complete;
        s.isEndExploration = c.ended;
        Ads(c.video);
        s.OnAdUpdate();
        const std::string what = std::string("running=") + std::to_string(c.running) + " allowed=" + std::to_string(c.allowed) +
                                 " complete=" + std::to_string(c.complete) + " ended=" + std::to_string(c.ended) +
                                 " video=" + std::to_string(c.video);
        EXPECT_EQ(Label(), c.label) << what;
        EXPECT_EQ(Pressable(), c.pressable) << what;
    }
    // Put back so that the test does not leave the script with a mission marked as running.
    s.OnStartTime = false;
}

TEST_F(Explorations, AStartShowsTheMissionReportsItAndASecondStartIsIgnored) {
    Enter();
    Ads(true);
    StartCard("Common2");
    ExplorationScriptNew& s = Script();
    EXPECT_TRUE(s.OnStartTime);
    EXPECT_TRUE(s.OnCanBoostExploration);
    // Common2 is the third common mission, whose 8 hours make 28800 seconds.
    EXPECT_EQ(s.timeShowup, 8 * 3600.0f);
    EXPECT_EQ(Store().Load("ActiveExploration", std::string()), "Common2");
    EXPECT_TRUE(h.Active(kLand + "/Mission"));
    EXPECT_FALSE(h.Active(kLand + "/List"));
    EXPECT_EQ(h.Text(kPort + "/Mission/Header/Title"), "Local Supply");
    EXPECT_EQ(Label(), "Boost");
    EXPECT_TRUE(Pressable());
    EXPECT_EQ(Reports("OnGA_Report_New").back(), "Start_Common2_Exploration");
    // Searched as a whole, since other taps may have been reported after this one.
    const std::vector<std::string> taps = Reports("OnTapGA_Report");
    EXPECT_NE(std::find(taps.begin(), taps.end(), "OnStartRareExploration_Common2"), taps.end());
    EXPECT_EQ(h.bus().Count("OnStartAnimWalk"), 1u);

    // Sixty frames are one second, so an ignored second start leaves 28799 seconds. A restart
    // would show a fresh 3600 or 43200.
    h.Step(60);
    s.OnStartCommonExploration(0);
    s.OnStartRareExploration();
    EXPECT_EQ(Store().Load("ActiveExploration", std::string()), "Common2");
    EXPECT_NEAR(s.timeShowup, 8 * 3600.0f - 1.0f, 0.1f);
    // The walk must not be started again either.
    EXPECT_EQ(h.bus().Count("OnStartAnimWalk"), 1u);

    // A common mission outside the table is refused.
    s.OnCompleteExploration = false;
    // With both flags cleared nothing is running any more, so only the index check can refuse the
    // two calls below, which lie just outside 0 to 2.
    s.OnStartTime = false;
    s.OnStartCommonExploration(3);
    s.OnStartCommonExploration(-1);
    EXPECT_EQ(Store().Load("ActiveExploration", std::string()), "Common2");
}

// Follows one boost from the click through the video to the end of its cooldown. The cut is 7200
// seconds and the wait for the next boost 3600 seconds.
TEST_F(Explorations, AWatchedVideoCutsTwoHoursThenTheCooldownRuns) {
    Enter();
    auto& ads = h.Component<game::AdManagerScript>("Managers/AdManager");
    // Waits for the manager to report a video by itself, because this test needs the real chain
    // and not just the flag.
    ASSERT_TRUE(h.StepUntil([&] { return ads.ifHasAdsAvailable; }, 1200));
    StartCard("Common2");
    ASSERT_TRUE(h.Click(kLand + kButton));
    ASSERT_NE(h.bus().Last("OnPickAdToShow"), nullptr);
    EXPECT_EQ(*h.bus().Last("OnPickAdToShow")->payload.AsString(), "BoostExploration");
    ASSERT_TRUE(h.StepUntil([&] { return h.bus().Count("OnDoneWatchingBoost") == 1; }, 600));
    h.StepSeconds(1.1f);  // the reply's own delay
    ExplorationScriptNew& s = Script();
    // 8 hours less 2 leave 21600 seconds; the margin covers the time spent on the video and its
    // reply.
    EXPECT_NEAR(s.timeShowup, 6 * 3600.0f, 5.0f);
    EXPECT_FALSE(s.OnCanBoostExploration);
    EXPECT_EQ(Label(), "Boost");
    EXPECT_FALSE(Pressable());
    h.Step();
    // Only the tens of seconds are compared, which accepts anything from 50 to 59 seconds past the
    // 59th minute.
    EXPECT_EQ(h.Text(kLand + "/Mission/Body/Bottom/BoostTime").rfind("Time to Boost\n00:59:5", 0), 0u);
    // Stored at the reply: a kill now resumes the cut mission.
    EXPECT_NEAR(Store().Load("ExplorationSetTime", 0.0f), s.timeShowup, 1.0f);

    // During the cooldown a tap explains the wait.
    s.OnCollectExploration();
    EXPECT_TRUE(h.Active("ExplorationScreen/LandScape/ExplorationWarning"));
    EXPECT_EQ(h.Text("ExplorationScreen/LandScape/ExplorationWarning/NoBoost/Message").rfind("Boost will be available in \n00:59:", 0), 0u);
    const std::vector<std::string> taps = Reports("OnTapGA_Report");
    EXPECT_NE(std::find(taps.begin(), taps.end(), "OnBoost_Exploration"), taps.end());
    ASSERT_TRUE(h.Click("ExplorationScreen/Portrait/ExplorationWarningPort/NoBoost/OkBtn"));
    EXPECT_FALSE(h.Active("ExplorationScreen/LandScape/ExplorationWarning"));

    // One second more than the cooldown of 3600, in steps of a second to keep the number of frames
    // small.
    h.StepSeconds(3601.0f, 1.0f);
    EXPECT_TRUE(s.OnCanBoostExploration);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Store().Load("ExplorationSetTimeBoost", -1.0f), 0.0f);
    EXPECT_EQ(Label(), "Boost");
    EXPECT_TRUE(Pressable());
}

// A boost takes 7200 seconds but never leaves less than 0: 7200 and 7000 both give 0, while 7300
// leaves 100 and the mission goes on. The reply itself only shortens the time, and the end is
// found by the following frame.
TEST_F(Explorations, ABoostLeavingNothingEndsTheMissionInTheNextFrame) {
    struct Case {
        float left;
        bool ends;
        float after;
    };
    for (const Case c : {Case{7200.0f, true, 0.0f}, Case{7000.0f, true, 0.0f}, Case{7300.0f, false, 100.0f}}) {
        Enter();
        StartCard("Common2");
        ExplorationScriptNew& s = Script();
        s.timeShowup = c.left;
        // Sends the video's reply straight to the bus, so no frame passes between setting the time
        // and the exact comparison below.
        h.engine().GetBus().Send("OnDoneWatchingBoost", engine::Payload(0));
        EXPECT_EQ(s.timeShowup, c.after) << c.left;
        EXPECT_TRUE(s.OnStartTime);
        h.Step();
        EXPECT_EQ(s.OnCompleteExploration, c.ends) << c.left;
        if (c.ends) {
            EXPECT_EQ(Label(), "Collect");
            EXPECT_EQ(h.Text(kPort + "/Mission/Header/BgTime/Text01"), "00:00:00");
            EXPECT_EQ(Store().Load("ExplorationSetTime", -1.0f), 0.0f);
        }
        // Clears the save for the next row, which needs the intro and no mission waiting.
        Fresh();
    }
}

// Time away is subtracted from both the mission and its cooldown: 20000 less 1000 leaves 19000,
// and 3600 less 1000 leaves 2600, shown as 00:43:20. After 4000 seconds the cooldown has run out
// and the text says so.
TEST_F(Explorations, ACatchUpCountsTheTimeAwayFromTheMissionsOwnStamp) {
    struct Case {
        float left, cooldown;
        double away;
        bool ended;
        float leftAfter;
        const char* cooldownText;
    };
    const Case cases[] = {
        {20000.0f, 3600.0f, 1000.0, false, 19000.0f, "Time to Boost\n00:43:20"},
        {20000.0f, 3600.0f, 4000.0, false, 16000.0f, "Boost Now!"},
        {1000.0f, 3600.0f, 1000.5, true, 0.0f, nullptr},
        // A missing stamp counts from the zero time: the mission ends.
        {1000.0f, 3600.0f, 0.0, true, 0.0f, nullptr},
        // The clock set back lengthens the countdown.
        {1000.0f, 0.0f, -500.0, false, 1500.0f, nullptr},
    };
    for (const Case& c : cases) {
        Fresh();
        Saved("Common1", c.left, c.cooldown, c.away);
        // A row with no time away stands for a save without a stamp.
        if (c.away == 0.0) Store().DeleteKey("ExplorationTimeLeftOffline");
        Enter();
        ExplorationScriptNew& s = Script();
        EXPECT_EQ(s.OnCompleteExploration, c.ended) << c.left << " " << c.away;
        if (!c.ended) {
            // Adds back the 0.6 seconds that Enter let run, so the table can hold plain
            // differences.
            EXPECT_NEAR(s.timeShowup + 0.6f, c.leftAfter, 0.1f) << c.left << " " << c.away;
        }
        if (c.cooldownText) {
            EXPECT_EQ(h.Text(kLand + "/Mission/Body/Bottom/BoostTime"), c.cooldownText);
            EXPECT_EQ(h.Text(kPort + "/Mission/Body/Bottom/BoostTime"), c.cooldownText);
        }
    }

    // Away exactly the seconds that were left: back at 0, ended by the next frame.
    Fresh();
    Enter();
    StartCard("Common1");
    ExplorationScriptNew& s = Script();
    // Set just before the pause, so the 1000 seconds away use it up exactly and the remainder is 0
    // without rounding.
    s.timeShowup = 1000.0f;
    h.Pause();
    h.AdvanceClock(1000.0);
    h.Resume();
    EXPECT_TRUE(s.OnStartTime);
    EXPECT_FALSE(s.OnCompleteExploration);
    EXPECT_EQ(s.timeShowup, 0.0f);
    // Resume only subtracts; the regular frame is what turns a remainder of 0 into an ended
    // mission.
    h.Step();
    EXPECT_TRUE(s.OnCompleteExploration);
}

TEST_F(Explorations, AMissionOutlivesTravelRestartsAndAKillThatSkippedEveryLeave) {
    Enter();
    StartCard("Common1");  // 4 h
    h.StepSeconds(10.0f, 0.5f);
    // Home counts it down in play as the world did.
    h.Load("MainScene");
    h.StepSeconds(5.0f, 0.5f);
    Enter();
    // 14400 less the 10 seconds in the world, the 5 at home and the 0.6 of this entry. Time at
    // home counts once, not a second time as time away.
    EXPECT_NEAR(Script().timeShowup, 4 * 3600.0f - 15.0f - 0.6f, 0.5f);
    EXPECT_TRUE(h.Find(kLand + "/Mission")->activeSelf());

    Reboot(50.0);
    // A further 50 seconds away, and 1.2 for the two entries since the start.
    EXPECT_NEAR(Script().timeShowup, 4 * 3600.0f - 15.0f - 50.0f - 1.2f, 0.6f);

    // Started, then killed in the next frame: without the store at the start the mission would
    // hang (or end at once on an old 0).
    Fresh();
    // An old 0 left in the save, which the start has to overwrite with the new mission's time.
    Store().Save("ExplorationSetTime", 0.0f);
    Enter();
    StartCard("Common0");
    h.Step();
    h.AdvanceClock(600.0);
    // Ends the run without the leave that would store the mission, so what comes back is what the
    // start itself wrote.
    h.Kill();
    Enter();
    ExplorationScriptNew& s = Script();
    EXPECT_TRUE(s.OnStartTime);
    EXPECT_FALSE(s.OnCompleteExploration);
    // 3600 less 600 away and 0.6 in the new visit leave 2999.4.
    EXPECT_NEAR(s.timeShowup, 3600.0f - 600.0f - 0.6f, 0.5f);
    // A first boost not yet taken comes back as a full cooldown.
    EXPECT_FALSE(s.OnCanBoostExploration);
    // The restored cooldown also counts the 600 seconds away.
    EXPECT_NEAR(s.timeBoostTemp, 3600.0f - 600.0f - 0.6f, 0.5f);
}

// The start on a Sunday evening puts the end on a day when the rare card is not offered. The
// mission must still be collectable, and only then does the list follow Monday's rule.
TEST_F(Explorations, ARareStartedOnSundayIsCollectedOnMondayAndTheNextVisitShowsTheIntro) {
    h.clock().Set(At("2026-01-04T20:00:00Z"));
    Enter();
    StartCard("Rare");
    EXPECT_EQ(h.Text(kLand + "/Mission/Header/Title"), "Demand for Protection");
    // 13 hours exceed the 12 of the rare mission.
    Reboot(13 * 3600.0);  // Monday morning
    ExplorationScriptNew& s = Script();
    EXPECT_TRUE(s.OnCompleteExploration);
    EXPECT_EQ(Label(), "Collect");
    const std::vector<double> roll = Store().Load("RewardEploration", std::vector<double>());
    // The roll is made when the mission ends and is kept in the save until it is collected.
    ASSERT_EQ(roll.size(), 4u);
    Open();
    ASSERT_TRUE(h.Click(kLand + kButton));
    EXPECT_EQ(Store().Load("ActiveExploration", std::string("-")), "");
    EXPECT_FALSE(Store().Exists("RewardEploration"));
    EXPECT_TRUE(h.Active(kLand + "/Intro"));
    // With the mission gone the list goes by the weekday again, and it is Monday.
    EXPECT_FALSE(h.Find(kLand + kCards + "Rare")->activeSelf());
    EXPECT_EQ(h.bus().Last("OnIncrementGold")->payload.AsDouble().value_or(-1), roll[0]);
    const std::vector<double>* multiplier = h.bus().Last("OnStartMultiplierExploration")->payload.AsDoubles();
    ASSERT_NE(multiplier, nullptr);
    // The message puts the duration first and the factor second, the reverse of their order in the
    // roll.
    EXPECT_EQ(*multiplier, (std::vector<double>{roll[3], roll[1]}));
    EXPECT_EQ(Reports("OnGA_Report_New").back(), "Collect_Rare_Exploration");

    Reboot();
    EXPECT_TRUE(h.Find(kLand + "/Intro")->activeSelf());
    EXPECT_FALSE(h.Find(kLand + "/Mission")->activeSelf());
    EXPECT_FALSE(Script().OnStartTime);
    EXPECT_FALSE(Script().OnCompleteExploration);
}

// The roll is stored at the end, so restarting cannot change the reward. The second half walks
// through the three reward screens and shows that the warp is paid when the last one closes.
TEST_F(Explorations, AnEndedMissionShowsTheSameRollAfterARestartAndTheRewardScreensPayTheWarpOnce) {
    Saved("Common2", 100.0f, 0.0f, 200.0);
    Enter();
    ExplorationScriptNew& s = Script();
    // Read before the restart and compared afterwards, together with the texts made from it.
    const std::vector<double> roll = Store().Load("RewardEploration", std::vector<double>());
    ASSERT_EQ(roll.size(), 4u);
    const std::array<std::string, 3> texts = s.RewardString;
    Reboot();
    EXPECT_EQ(Store().Load("RewardEploration", std::vector<double>()), roll);
    EXPECT_EQ(Script().RewardString, texts);
    // An uncollected end reports again at each enable.
    EXPECT_EQ(Reports("OnGA_Report_New").back(), "End_Common2_Exploration");

    Open();
    // Earlier messages are dropped, so the money counts below begin with the collection.
    h.bus().Clear();
    ASSERT_TRUE(h.Click(kLand + kButton));
    const std::string screen = "ExplorationScreen/LandScape/ExplorationReward";
    EXPECT_TRUE(h.Active(screen));
    EXPECT_EQ(h.Text(screen + "/bg/Footer/Text"), texts[0]);
    EXPECT_EQ(h.Component<engine::Image>(screen + "/bg/Icon/Icon").sprite(), "\U0001F48E");
    // Each press on the background moves to the next reward, and the third closes the screen.
    ASSERT_TRUE(h.Click(screen + "/bg"));
    EXPECT_EQ(h.Text(screen + "/bg/Icon/Icon/Text"), "MULTIPLIER");
    EXPECT_EQ(h.Text("ExplorationScreen/Portrait/ExplorationRewardPort/bg/Footer/Text"), texts[1]);
    ASSERT_TRUE(h.Click(screen + "/bg"));
    EXPECT_EQ(h.Text(screen + "/bg/Footer/Text"), "4 hrs Time-Warp");
    // While its screen is showing, the warp is only noted in the save. A leave at this point loses
    // nothing, because the note is still there at the next start.
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 0u);
    EXPECT_TRUE(Store().Exists("ExplorationPendingTimeWarp"));
    ASSERT_TRUE(h.Click(screen + "/bg"));
    EXPECT_FALSE(h.Active(screen));
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 1u);
    EXPECT_FALSE(Store().Exists("ExplorationPendingTimeWarp"));
    // Back at the first reward, ready for the next collection.
    EXPECT_EQ(Script().numReward, 0);
}

TEST_F(Explorations, AWarpLeftUnpaidByALeaveIsPaidAtTheNextStartWithItsMessage) {
    Saved("Rare", 100.0f, 0.0f, 200.0);
    // Stored ahead of the end so the numbers are known: 12 gold, a factor of 3, 2 days of warp and
    // 3600 seconds of multiplier. An existing roll is kept, not replaced.
    Store().Save("RewardEploration", std::vector<double>{12, 3, 2, 3600});
    Enter();
    Open();
    ASSERT_TRUE(h.Click(kLand + kButton));
    ASSERT_TRUE(h.Click("ExplorationScreen/LandScape/ExplorationReward/bg"));
    // The first number is the warp's 2 from the roll. The entry is already there before the warp's
    // own screen is reached.
    EXPECT_EQ(Store().Load("ExplorationPendingTimeWarp", std::vector<double>()), (std::vector<double>{2, 1}));
    h.Step();
    // A kill with the reward screen open, so the closing press that would pay never comes.
    h.Kill();
    Enter();
    // The new start pays the noted warp without any press and then removes the note.
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 1u);
    EXPECT_FALSE(Store().Exists("ExplorationPendingTimeWarp"));
    EXPECT_TRUE(h.Active("ExplorationScreen/LandScape/ExplorationWarning"));
    EXPECT_EQ(h.Text("ExplorationScreen/LandScape/ExplorationWarning/NoBoost/Message"), "You Just got (0) From 2 Days Time-Warp");
    EXPECT_EQ(h.Text("ExplorationScreen/LandScape/ExplorationWarning/NoBoost/OkBtn/Text"), "GREAT!");
    // With the note gone, another start pays nothing.
    Reboot();
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 0u);
}

TEST_F(Explorations, TheScreenOpensAndClosesTheWalkAndOtherScreensDoNotHideIt) {
    Enter();
    StartCard("Common0");
    ASSERT_TRUE(h.Click(kLand + "/ExitBtn"));
    EXPECT_FALSE(h.Active(kLand));
    EXPECT_FALSE(Script().OnActiveScreen);
    EXPECT_EQ(h.bus().Count("OnStopAnimation"), 1u);
    // Only what reopening sends is of interest below.
    h.bus().Clear();
    Open();
    EXPECT_TRUE(Script().OnActiveScreen);
    EXPECT_EQ(h.bus().Count("OnStartAnimWalk"), 1u);
    // The entry's bubble closes before the list's shows.
    EXPECT_EQ(h.bus().Types({"ExplorationTutorialClose", "ExplorationTutorial"}),
              (std::vector<std::string>{"ExplorationTutorialClose", "ExplorationTutorial"}));
    EXPECT_TRUE(h.Active(kLand + "/Mission"));
    // Other panels close when another screen is shown; this one has to stay open with its flag
    // still set.
    h.Component<game::GameManager>("Managers/GameManager").OnShowScreen(4);
    EXPECT_TRUE(h.Active(kLand));
    EXPECT_TRUE(Script().OnActiveScreen);
}

// One orientation with its screen size and the object names that differ between the two layouts.
// The names are parts from which the test builds full paths, except for the tip and buy-mode
// buttons, which are given whole.
struct PanelCase {
    const char* name;
    engine::Orientation orientation;
    int width, height;
    const char* main;  // the main-screen canvas of each feature
    const char* compass;
    const char* tip;
    const char* buyMode;
    const char* copy;
};

// Everything that may show on the top bar's right at once, each with a place of its own: the
// gift and the daily reward share one slot (never both at once), the wheel's free spin, the
// compass with its running multiplier's badge, the buy-mode and tip buttons; the compass's first
// bubble points at it from clear of the tip button.
TEST_F(Explorations, TheTopBarsButtonsAndTheFirstBubblesPointerKeepClearOfEachOtherInBothOrientations) {
    const PanelCase cases[] = {
        {"landscape", engine::Orientation::LandscapeLeft, 1280, 720, "MainLandScape", "ExplorationBtn",
         "MainScreen/LandScape/WorldView/TipBtn", "MainScreen/LandScape/WorldView/MultiplierBtn", "LandScape"},
        {"portrait", engine::Orientation::Portrait, 720, 1280, "MainPortrait", "ExplorationBtnPort",
         "MainScreen/Portrait/WorldViewPort/TipBtnPort", "MainScreen/Portrait/WorldViewPort/MultiplierBtnPort", "Portrait"},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each orientation gets a harness of its own, so nothing switched on for the first layout
        // remains in the second.
        harness::Harness run{RegisterAllScenes};
        // The device is turned and sized before the world loads, so the layout under test is the
        // one drawn.
        run.engine().GetDevice().SetOrientation(c.orientation);
        run.engine().GetDevice().SetScreen({c.width, c.height});
        run.Load(kWorld);
        run.StepSeconds(0.6f);
        const std::string main = std::string("/") + c.main + "/";
        const std::string compass = "ExplorationScreen" + main + c.compass;
        const std::string gift = "RewardManager" + main + "Launcher";
        const std::string daily = "RewardsScreen" + main + "Launcher";
        const std::string spin = "SpinWheelPopup" + main + "FreeSpinBtn";
        const std::string badge = compass + "/Badge";
        // Switched on by force, since in play these buttons depend on conditions that would rarely
        // all hold together.
        for (const std::string& path : {compass, gift, daily, spin, badge, std::string(c.buyMode)}) run.Find(path)->SetActive(true);
        run.Step();
        // Returns the rectangle as drawn. An object that is not drawn is reported and gives an
        // empty rectangle, so it cannot pass the overlap checks unnoticed.
        auto where = [&run](const std::string& path) {
            const auto element = engine::UiTraversal::Find(run.engine(), *run.Find(path));
            EXPECT_TRUE(element) << path << " is not drawn";
            return element ? element->rect : engine::Rect{};
        };
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)};
        const std::vector<std::string> shown{gift, daily, spin, compass, badge, c.buyMode};
        for (size_t i = 0; i < shown.size(); ++i) {
            // A rectangle equals its intersection with the screen only if no part of it lies
            // outside.
            EXPECT_EQ(where(shown[i]).Intersect(screen), where(shown[i])) << shown[i] << " lies inside the screen";
            EXPECT_TRUE(where(shown[i]).Intersect(where(c.tip)).Empty()) << shown[i] << " clear of the tip button";
            // Starts after the current item, so each pair is compared once: six items make 15
            // pairs, and 14 remain without the gift and the daily reward.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (shown[i] == gift && shown[j] == daily) continue;  // one slot, one at a time
                EXPECT_TRUE(where(shown[i]).Intersect(where(shown[j])).Empty()) << shown[i] << " over " << shown[j];
            }
        }

        const std::string bubble = std::string("ExplorationScreen/") + c.copy + "/ExplorationStep0";
        // The bubble and its pointer have separate switches, and both must be on for the pointer
        // to be drawn. They come after the button checks, as they are compared only with the tip
        // button and the compass.
        run.Find(bubble)->SetActive(true);
        run.Find(bubble + "/Pointer")->SetActive(true);
        run.Step();
        const engine::Rect pointer = where(bubble + "/Pointer");
        EXPECT_TRUE(pointer.Intersect(where(c.tip)).Empty()) << "the pointer sits over the tip button";
        EXPECT_TRUE(pointer.Intersect(where(compass)).Empty()) << "the pointer hides the button it points at";
        // Clear of the compass is not enough: the centres may differ by less than 80 units
        // sideways, or the pointer would seem to mean another button.
        EXPECT_LT(std::abs(pointer.Center().x - where(compass).Center().x), 80.0f) << "the pointer stays under the compass";
    }
}

}  // namespace
}  // namespace scenes_test
