// The older "Quenlix" exploration screen in "Raverid": its two cards, the common job's drawn
// length, the first boost after a whole cooldown, the one-step collect, the camera, and the
// mission keys it shares with the current screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/device/random.h"
#include "engine/save/save_store.h"
#include "game/common/countdown_text.h"
#include "game/common/exploration_clock.h"
#include "game/services/ad_manager_script.h"
#include "game/worlds/exploration_script.h"
#include "game/worlds/exploration_script_new.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {
namespace {

using game::ExplorationScript;

// The two strings below are built from this one during static initialisation, so it has to stay
// above them.
const std::string kLand = "ExplorationScreen/LandScape/ExplorationPanel";
const std::string kCards = kLand + "/List/Expedition/Scroll/ItemContainer/";
// One button serves the whole mission: it asks for a boost while the job runs and collects once
// the time is out.
const std::string kButton = kLand + "/Mission/Body/Bottom/StartBtn";

struct OldExplorations : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    void SetUp() override {
        // A scene with nothing in it, which lets a mission's time pass while no exploration screen
        // is loaded.
        h.Register("Empty", [](engine::Scene&) {});
    }
    // Loads a world and runs 0.6 s of frames, so the tests read the screen after its first frames
    // and not straight after the load.
    void Enter(const char* world = "Raverid") {
        h.Load(world);
        h.StepSeconds(0.6f);
    }
    // Looked up anew on each call, so it finds the component of the scene loaded last; a reference
    // kept across a load would point into the old scene.
    ExplorationScript& Script() { return h.Component<ExplorationScript>("Exploration"); }
    engine::SaveStore& Store() { return h.store(); }
    // Takes the player's way to a mission: popup, intro button, then the button on the named card.
    // ASSERT_TRUE leaves only this helper when it fails, so the calling test still runs on.
    void Start(const char* card) {
        Script().OnShowExplorationPopup();
        ASSERT_TRUE(h.Click(kLand + "/Intro/StartBtn"));
        ASSERT_TRUE(h.Click(kCards + card + "/Body/Bottom/StartBtn"));
    }
    // Runs the mission out: a second left, then two seconds of frames.
    void RunOut() {
        Script().timeShowup = 1.0f;
        h.StepSeconds(2.0f);
    }
};

TEST_F(OldExplorations, RaveridHoldsTheOldScreenWithItsTwoCardsAndLabels) {
    Enter();
    EXPECT_EQ(h.Find("Exploration")->GetComponent<game::ExplorationScriptNew>(), nullptr);
    ExplorationScript& s = Script();
    // In the job arrays index 0 is the rare job and index 1 the common one. The 43200 s here are
    // the "12:00:00" on the rare card, and the 15 in chipSet_1 its "15 Diamonds".
    EXPECT_EQ(s.timeExplorSet1[0], 12.0f * 3600.0f);
    EXPECT_EQ(s.chipSet_1[0], 15.0);
    EXPECT_EQ(s.chipSet_1[1], 5.0);
    EXPECT_EQ(s.moneySet_1[0], 2.0);
    EXPECT_EQ(s.moneySet_1[1], 1.0);
    EXPECT_EQ(s.MultiplierSet1[0], 3.0);
    EXPECT_EQ(s.timeMultiplierSet1[1], 2.0f * 3600.0f);
    for (const char* card : {"RareItem", "CommonItem"}) EXPECT_TRUE(h.Find(kCards + card)->activeSelf()) << card;
    EXPECT_EQ(h.Text(kCards + "RareItem/Header/BgTime/Text01"), "12:00:00");
    EXPECT_EQ(h.Text(kCards + "RareItem/Body/Item/AmountReward"), "15 Diamonds");
    EXPECT_EQ(h.Text(kCards + "CommonItem/Body/Item3/AmountReward"), "1 Day Time-Warp");
    // Elsewhere the current screen stays.
    Enter("Las Vegas");
    EXPECT_NE(h.Find("Exploration")->GetComponent<game::ExplorationScriptNew>(), nullptr);
    EXPECT_EQ(h.Find("Exploration")->GetComponent<ExplorationScript>(), nullptr);
}

TEST_F(OldExplorations, TheCommonJobTakesSixEightOrNineHoursDrawnAnewAndTheLastDrawCounts) {
    // A fixed seed gives the same draws on each run, so the set check below cannot pass on one run
    // and fail on the next.
    h.engine().GetDevice().random().Seed(24);
    std::set<float> seen;
    for (int load = 0; load < 30; ++load) {
        Enter();
        const float drawn = Script().timeExplorSet1[1];
        seen.insert(drawn);
        // The label must come from the same draw as the job's length, so it is compared with that
        // value formatted and not with a fixed text.
        EXPECT_EQ(h.Text(kCards + "CommonItem/Header/BgTime/Text01"), game::CountdownText::TotalHours(drawn));
    }
    // 6, 8 and 9 hours in seconds. Comparing whole sets demands that all three turn up in the 30
    // loads and that no other length does.
    EXPECT_EQ(seen, (std::set<float>{21600.0f, 28800.0f, 32400.0f}));
    // Opening the screen and starting the job must not draw again: the mission has to run for the
    // length its card showed.
    const float last = Script().timeExplorSet1[1];
    Start("CommonItem");
    EXPECT_EQ(Script().timeShowup, last);
    EXPECT_EQ(Store().Load("ActiveExploration", std::string()), "Common");
}

TEST_F(OldExplorations, TheFirstBoostWaitsAWholeCooldown) {
    Enter();
    auto& ads = h.Component<game::AdManagerScript>("Managers/AdManager");
    // A video must be on offer before the first press; otherwise the refusal could come from a
    // lack of videos and not from the cooldown.
    ASSERT_TRUE(h.StepUntil([&] { return ads.ifHasAdsAvailable; }, 1200));
    Start("RareItem");
    h.bus().Clear();
    // The press is accepted but opens the warning in place of a video, so no OnPickAdToShow may
    // follow.
    ASSERT_TRUE(h.Click(kButton)) << "never disabled";
    EXPECT_EQ(h.bus().Count("OnPickAdToShow"), 0u);
    EXPECT_TRUE(h.Active("ExplorationScreen/LandScape/ExplorationWarning"));
    EXPECT_EQ(h.Text("ExplorationScreen/LandScape/ExplorationWarning/NoBoost/Title"), "Quenlix Exploration");
    // rfind with position 0 returns 0 only if the message begins with this text, so whatever
    // follows the countdown is not compared.
    EXPECT_EQ(h.Text("ExplorationScreen/LandScape/ExplorationWarning/NoBoost/Message").rfind("Boost will be available in \n01:00:00", 0),
              0u);
    ASSERT_TRUE(h.Click("ExplorationScreen/LandScape/ExplorationWarning/NoBoost/OkBtn"));

    // The two waits stand on either side of the 3600 s cooldown: 3590 s is still too early, and
    // 3590 + 11 = 3601 s is past it.
    h.StepSeconds(3590.0f, 1.0f);
    EXPECT_FALSE(Script().OnCanBoostExploration);
    h.StepSeconds(11.0f, 1.0f);
    EXPECT_TRUE(Script().OnCanBoostExploration);
    const float before = Script().timeShowup;
    ASSERT_TRUE(h.Click(kButton));
    ASSERT_NE(h.bus().Last("OnPickAdToShow"), nullptr);
    EXPECT_EQ(*h.bus().Last("OnPickAdToShow")->payload.AsString(), "BoostExploration");
    ASSERT_TRUE(h.StepUntil([&] { return h.bus().Count("OnDoneWatchingBoost") == 1; }, 600));
    h.StepSeconds(1.1f);
    // A boost takes 2 hours, 7200 s, off the mission. The 10 s of tolerance leave room for the
    // mission time that runs on while the video plays.
    EXPECT_NEAR(Script().timeShowup, before - 7200.0f, 10.0f);
    // The boost that was just used shuts the button off again for another cooldown.
    EXPECT_FALSE(Script().OnCanBoostExploration);
    EXPECT_NEAR(Store().Load("ExplorationSetTime", 0.0f), Script().timeShowup, 1.0f) << "stored at the reply";
}

TEST_F(OldExplorations, ACollectPaysTheFixedRewardsOnceInOneStep) {
    Enter();
    Start("CommonItem");
    RunOut();
    EXPECT_EQ(h.Text(kButton + "/Text"), "Collect");
    EXPECT_EQ(h.Text(kLand + "/Mission/Header/BgTime/Text01"), "00:00:00");
    h.bus().Clear();
    ASSERT_TRUE(h.Click(kButton));
    ASSERT_EQ(h.bus().Count("OnIncrementGold"), 1u);
    // The common job's own amount, chipSet_1[1].
    EXPECT_EQ(*h.bus().Last("OnIncrementGold")->payload.AsDouble(), 5.0);
    ASSERT_EQ(h.bus().Count("OnStartMultiplierExploration"), 1u);
    // The payload holds the length in seconds first and the factor second: 2 hours at double
    // income.
    EXPECT_EQ(*h.bus().Last("OnStartMultiplierExploration")->payload.AsDoubles(), (std::vector<double>{7200.0, 2.0}));
    ASSERT_EQ(h.bus().Count("OnIncrementMoney"), 1u) << "the warp, 0 without managed businesses";
    EXPECT_EQ(*h.bus().Last("OnIncrementMoney")->payload.AsDouble(), 0.0);
    EXPECT_EQ(h.Text("ExplorationScreen/LandScape/ExplorationWarning/NoBoost/Message"), "You Just got (0) From 1 Days Time-Warp");
    EXPECT_EQ(h.Text("ExplorationScreen/LandScape/ExplorationWarning/NoBoost/OkBtn/Text"), "GREAT!");
    EXPECT_EQ(*h.bus().Last("OnGA_Report")->payload.AsString(), "FINDINGQUENLIX:Collect:Common Exploration");
    EXPECT_EQ(Store().Load("ActiveExploration", std::string("x")), "");
    EXPECT_TRUE(h.Active(kLand + "/Intro"));

    // The button of the ended mission is gone with its view; pressing it again pays nothing.
    h.bus().Clear();
    // Called directly because the click path is closed once the intro is back; the script itself
    // has to refuse a second payment.
    Script().OnCollectExploration();
    EXPECT_EQ(h.bus().Count("OnIncrementGold"), 0u);
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 0u);
}

TEST_F(OldExplorations, TheCameraTurnsWithTheScreenAndNothingTellsTheTutorialOrTheTapCount) {
    Enter();
    // The camera is orthographic on the main screen and must leave that mode while the exploration
    // screen is open, then get it back on exit.
    const auto& camera = h.Component<engine::Camera>("Main Camera");
    EXPECT_TRUE(camera.orthographic());
    h.bus().Clear();
    Start("RareItem");
    EXPECT_FALSE(camera.orthographic());
    ASSERT_TRUE(h.Click(kLand + "/ExitBtn"));
    EXPECT_TRUE(camera.orthographic());
    EXPECT_FALSE(h.Active(kLand));
    // The bus was cleared before Start, so these zero counts cover opening the screen, starting
    // the job and closing it.
    for (const char* type : {"OnTapGA_Report", "ExplorationTutorial", "ExplorationTutorialClose", "OnGA_Report_New"}) {
        EXPECT_EQ(h.bus().Count(type), 0u) << type;
    }
    EXPECT_EQ(*h.bus().Last("OnGA_Report")->payload.AsString(), "FINDINGQUENLIX:Start:Rare Exploration");
    EXPECT_EQ(h.bus().Count("OnStopAnimation"), 1u) << "closed while the crew walks";
}

TEST_F(OldExplorations, AJobStartedHereRunsOnInAnotherWorldsCurrentScreen) {
    Enter();
    // This pointer belongs to the Raverid scene and is used only up to the load of "Empty".
    const auto* clock = h.Find("Exploration")->GetComponent<game::ExplorationClock>();
    ASSERT_NE(clock, nullptr) << "the reminders read the old screen too";
    EXPECT_FALSE(clock->MissionRuns());
    Start("RareItem");
    h.StepSeconds(10.0f);
    EXPECT_TRUE(clock->MissionRuns());
    EXPECT_EQ(clock->MissionSecondsLeft(), Script().timeShowup);
    h.Load("Empty");
    h.AdvanceClock(600.0);
    Enter("Las Vegas");
    const auto& current = h.Component<game::ExplorationScriptNew>("Exploration");
    EXPECT_EQ(current.stringActiveExploration, "Rare");
    EXPECT_TRUE(current.OnStartTime);
    // 43200 s less the 10 s played and the 600 s away leaves 42590 s. The tolerance of 2 s takes
    // in the frames that Enter runs after the load.
    EXPECT_NEAR(current.timeShowup, 12.0f * 3600.0f - 610.0f, 2.0f);
}

}  // namespace
}  // namespace scenes_test
