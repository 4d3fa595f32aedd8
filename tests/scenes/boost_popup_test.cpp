// The ad profit boost of "MainScene": its popup in both orientations and its factor reaching
// the cards.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/net/scripted_http.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_traversal.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/economy/time_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Both paths are prefixes to which the tests append a part such as "/WatchBtn". The copies differ
// in two segments, LandScape/BoostPanel against Portrait/BoostPanelPort, and share the rest, so a
// renamed part has to change in both copies of the scene.
constexpr const char* kBody = "BoostPopup/LandScape/BoostPanel/Window/Window/Body";
constexpr const char* kBodyPort = "BoostPopup/Portrait/BoostPanelPort/Window/Window/Body";

// The fixture builds a harness per test but leaves loading the scene to the test body, so a test
// can change the device first, as the portrait test does. Video results are imitated by bus
// messages through Send, and the outcome is read back from texts, components and recorded
// messages.
struct BoostPopupTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    game::TimeManager& Boost() { return h.Component<game::TimeManager>("TimeManager"); }
    game::GeneratorScript& Miner() { return h.Component<game::GeneratorScript>("Generators/LandScape/Miner"); }
    std::string Body(const char* part) { return std::string(kBody) + "/" + part; }
    std::string BodyPort(const char* part) { return std::string(kBodyPort) + "/" + part; }
    void Send(const char* type) { h.engine().GetBus().Send(type, engine::Payload(0)); }
};

// One press on the landscape launcher has to open both copies. The landscape panel is checked as
// shown, the portrait one by its own flag, since its canvas is not the one on display.
TEST_F(BoostPopupTest, FirstStartOffersTheBoostInBothCopies) {
    h.Load("MainScene");
    ASSERT_TRUE(h.Click("BoostPopup/MainLandScape/Launcher"));
    EXPECT_TRUE(h.Active("BoostPopup/LandScape/BoostPanel"));
    EXPECT_TRUE(h.Find("BoostPopup/Portrait/BoostPanelPort")->activeSelf());
    for (const std::string& body : {std::string(kBody), std::string(kBodyPort)}) {
        EXPECT_EQ(h.Text(body + "/Multiplier"), "x2");
        EXPECT_EQ(h.Text(body + "/Message"), "Watch fine quality ad and will recieve a x2 Profit boost for 4 hrs");
        // Six is the full daily allowance of a first start. The later tests count down from it, so
        // a changed allowance touches them too.
        EXPECT_EQ(h.Text(body + "/Remaining"), "You have 6 more ad bonuses that you can use today");
        EXPECT_TRUE(h.Find(body + "/WatchBtn")->activeSelf());
        EXPECT_FALSE(h.Find(body + "/ContinueBtn")->activeSelf());
    }
    EXPECT_EQ(h.Text("BoostPopup/MainLandScape/BoostFactor"), "x2");
}

// The two messages stand in for a finished video. OnUseAdsLimit takes one from the day's
// allowance, which is why 6 becomes 5 in the Remaining text.
TEST_F(BoostPopupTest, AWatchedBoostVideoDoublesTheCardsAndCountsDownFourHours) {
    h.Load("MainScene");
    Send("OnUseAdsLimit");
    Send("OnStartAdMultiplierTime");
    // Four hours are 14,400 seconds. After 0.6 seconds a little less is left, and the texts show
    // whole seconds, hence 03:59:59 and not 04:00:00.
    h.StepSeconds(0.6f);
    EXPECT_EQ(Miner().adMultipliers, 2.0);
    EXPECT_EQ(h.Text("BoostPopup/MainLandScape/BoostCountdown"), "03:59:59");
    EXPECT_EQ(h.Text("BoostPopup/MainPortrait/BoostCountdown"), "03:59:59");
    EXPECT_EQ(h.Text(BodyPort("Countdown")), "03:59:59 Remaining");
    EXPECT_EQ(h.Text(Body("Remaining")), "You have 5 more ad bonuses that you can use today");
    // The press starts a cycle of the Miner card, and 1.2 seconds are enough for it to pay out.
    // The factor of 2.0 turns a pay of 1 into the 2.0 expected here; value_or(-1.0) makes a
    // payload that holds no number fail the comparison.
    ASSERT_TRUE(h.Click("Generators/LandScape/Miner/buyBtn"));
    h.StepSeconds(1.2f);
    EXPECT_DOUBLE_EQ(h.bus().Last("OnIncrementMoney")->payload.AsDouble().value_or(-1.0), 2.0);
}

TEST_F(BoostPopupTest, WithNoVideoLeftTodayContinueReplacesWatchAndCloses) {
    h.Load("MainScene");
    // Six uses exhaust the allowance of six, so the count reaches zero exactly and Watch has
    // nothing left to offer.
    for (int i = 0; i < 6; ++i) Send("OnUseAdsLimit");
    ASSERT_TRUE(h.Click("BoostPopup/MainPortrait/Launcher"));
    EXPECT_FALSE(h.Find(BodyPort("WatchBtn"))->activeSelf());
    // Continue is pressed in the portrait copy, yet both panels must close; otherwise a turn of
    // the device would reveal a popup still open.
    ASSERT_TRUE(h.Click(BodyPort("ContinueBtn")));
    EXPECT_FALSE(h.Find("BoostPopup/LandScape/BoostPanel")->activeSelf());
    EXPECT_FALSE(h.Find("BoostPopup/Portrait/BoostPanelPort")->activeSelf());
}

// The orientation is set before the load, so the scene has to come up in portrait without having
// seen a turn. What differs between the orientations is the canvas's enabled flag; activeSelf
// carries the open or closed state, which both copies share.
TEST_F(BoostPopupTest, InPortraitOnlyThePortraitCanvasShows) {
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.Load("MainScene");
    EXPECT_FALSE(h.Component<engine::Canvas>("BoostPopup/LandScape").enabled());
    EXPECT_TRUE(h.Component<engine::Canvas>("BoostPopup/Portrait").enabled());
    EXPECT_FALSE(h.Component<engine::Canvas>("BoostPopup/MainLandScape").enabled());
    EXPECT_TRUE(h.Component<engine::Canvas>("BoostPopup/MainPortrait").enabled());
    EXPECT_TRUE(h.Component<engine::Canvas>("ManagersScreen/Portrait").enabled());
    EXPECT_TRUE(h.Component<engine::Canvas>("InvestorsScreen/Portrait").enabled());
}

// What a player's press at the centre of the object reaches, through the mouse's hit test.
const engine::Button* PressedAt(harness::Harness& h, const std::string& path) {
    engine::SceneObject* object = h.Find(path);
    // Null stands for a missing object, for one without a UI element and for a hit without a
    // button. The equality check on the world view therefore has to come before the inequality
    // checks: it shows that the path resolves and can be hit.
    if (!object) return nullptr;
    const auto element = engine::UiTraversal::Find(h.engine(), *object);
    if (!element) return nullptr;
    // The ray starts from a point and not from the object, so the answer is whatever button takes
    // the press there, which may belong to something lying above.
    return engine::Raycast(h.engine(), element->RotatedCenter()).button;
}

// Both orientations run in one loaded scene, so each pass must leave the world view as it found
// it. Buttons are compared by address, which tells the launcher from any other button that takes
// the press.
TEST_F(BoostPopupTest, AnOpenMenuOrScreenCoversTheLauncherAndTakesItsPressInBothOrientations) {
    struct Case {
        engine::Orientation orientation;
        const char* launcher;
    };
    const Case cases[] = {{engine::Orientation::LandscapeLeft, "BoostPopup/MainLandScape/Launcher"},
                          {engine::Orientation::Portrait, "BoostPopup/MainPortrait/Launcher"}};
    h.Load("MainScene");
    h.StepSeconds(5.2f);  // past the opening overlay
    auto& main = h.Component<game::GameManager>("Managers/GameManager");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcher);
        h.engine().GetDevice().SetOrientation(c.orientation);
        // The turn needs frames to take effect before positions are read for the hit test.
        h.Step(2);
        const engine::Button* launcher = &h.Component<engine::Button>(c.launcher);
        EXPECT_EQ(PressedAt(h, c.launcher), launcher) << "on the world view the launcher takes its press";
        main.OnShowMenu();
        h.Step();
        EXPECT_NE(PressedAt(h, c.launcher), launcher) << "the open menu covers it";
        // The menu is closed before screen 1 opens, so the second check measures the screen alone
        // and not a menu left above it.
        main.OnCloseMenu();
        main.OnShowScreen(1);
        h.Step();
        EXPECT_NE(PressedAt(h, c.launcher), launcher) << "an open screen covers it";
        // Screen 0 is the world view again, the state in which the next orientation begins.
        main.OnShowScreen(0);
        h.Step();
    }
}

TEST_F(BoostPopupTest, WatchFindingNoVideoShowsTheNoVideoPopupInsteadOfARequest) {
    struct Case {
        const char* what;
        bool online;
    };
    for (const Case& c : {Case{"offline", false}, Case{"online", true}}) {
        SCOPED_TRACE(c.what);
        // Each case has a harness of its own, because the failing probe must be scripted before
        // the scene loads and must not carry over into the online case.
        harness::Harness run{RegisterAllScenes};
        if (!c.online) run.platform().scriptedHttp()->Fail(run.platform().settings().probeUrl, "no route to host");
        run.Load("MainScene");
        run.StepSeconds(6.5f);
        // Waiting alone must not raise the popup, even offline: it answers a press on Watch.
        EXPECT_FALSE(run.Active("NoAdsPopup/LandScape/NoAdsAvailable"));
        // The recorder is emptied here so that the count below covers just the two clicks: one
        // request online, none offline.
        run.bus().Clear();
        ASSERT_TRUE(run.Click("BoostPopup/MainLandScape/Launcher"));
        ASSERT_TRUE(run.Click(std::string(kBody) + "/WatchBtn"));
        EXPECT_EQ(run.Active("NoAdsPopup/LandScape/NoAdsAvailable"), !c.online);
        EXPECT_EQ(run.Find("NoAdsPopup/Portrait/NoAdsAvailablePort")->activeSelf(), !c.online);
        EXPECT_EQ(run.bus().Sent("OnPickAdToShow").size(), c.online ? 1u : 0u);
        // What follows concerns the popup, which exists on screen in the offline case alone.
        if (c.online) continue;
        EXPECT_EQ(run.Text("NoAdsPopup/LandScape/NoAdsAvailable/Window/Title"), "No Ads Available");
        EXPECT_TRUE(run.Active(kBody)) << "the boost popup stays open beneath";
        ASSERT_TRUE(run.Click("NoAdsPopup/LandScape/NoAdsAvailable/Window/Body/OkBtn"));
        EXPECT_FALSE(run.Find("NoAdsPopup/LandScape/NoAdsAvailable")->activeSelf());
        EXPECT_FALSE(run.Find("NoAdsPopup/Portrait/NoAdsAvailablePort")->activeSelf());
    }
}

}  // namespace

}  // namespace scenes_test
