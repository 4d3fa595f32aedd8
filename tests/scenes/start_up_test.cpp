/*
 * Drives the app from its first scene into the world and checks what the player finds there: the
 * wallet, the overlays, the copy for the device's orientation and the single game clock. Frames
 * are stepped until the wanted scene is active, and the results are read from screen texts, the
 * save store and the persistent objects. StepSeconds plays frames, AdvanceClock moves the device's
 * time and Restart stands for a quit. Orientation is set before a scene is loaded, and a restart
 * must be followed by a new Load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/economy/timer_singleton.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

constexpr const char* kCash = "CanvasLandscape/TopBar/Cash/Row/Value";
constexpr const char* kCashPort = "CanvasPortrait/TopBar/Cash/Row/Value";
constexpr const char* kDiamonds = "CanvasLandscape/TopBar/Diamonds/Row/Value";
constexpr const char* kDiamondsPort = "CanvasPortrait/TopBar/Diamonds/Row/Value";

struct GameTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    // Returns false if the scene has not come up within maxFrames, so callers assert the result. A
    // small limit also serves as a time check.
    bool StepUntilScene(const char* name, int maxFrames = 2000) {
        return h.StepUntil([this, name] { return h.SceneName() == name; }, maxFrames);
    }
    // Searches the persistent scene and the active one into the same list. A second clock left
    // behind by a loaded world would therefore raise the count above 1.
    size_t ClockCount() {
        std::vector<game::TimerSingleton*> clocks;
        for (const auto& root : h.engine().persistentScene().roots()) root->GetComponentsInChildren(clocks);
        for (const auto& root : h.engine().activeScene()->roots()) root->GetComponentsInChildren(clocks);
        return clocks.size();
    }
};

TEST_F(GameTest, EveryGameSceneIsRegistered) {
    const auto names = h.engine().GetScenes().RegisteredNames();
    for (const char* name : {"sabelton_SplashScreen", "SplashScreen", "LoadScene", "MainScene"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST_F(GameTest, TheAppStartsInTheStudioSplashAndEntersMainSceneWithItsWallet) {
    h.Load("sabelton_SplashScreen");
    EXPECT_NE(h.engine().FindPersistent("GameTimer"), nullptr);
    EXPECT_NE(h.engine().FindPersistent("TimeTracker"), nullptr);
    // The studio splash waits for the start-up road, which enters the game 3 s after start.
    h.StepSeconds(2.5f);
    EXPECT_EQ(h.SceneName(), "sabelton_SplashScreen");
    ASSERT_TRUE(StepUntilScene("MainScene"));

    EXPECT_EQ(h.Text(kCash), "$0");
    EXPECT_EQ(h.Text(kCashPort), "$0");
    EXPECT_EQ(h.Text(kDiamonds), "25");
    EXPECT_EQ(h.Text(kDiamondsPort), "25");
    // Reading with a default of -1 shows that a 0 was really saved under the world's key.
    EXPECT_EQ(h.store().Load("TotalMoney_MainScene", -1.0), 0.0);
    // The world's own copy of the clock removed itself.
    EXPECT_EQ(ClockCount(), 1u);
    EXPECT_EQ(h.engine().targetFrameRate(), 60);
    // The landscape device shows the landscape copy; the loading overlay covers the opening.
    EXPECT_TRUE(h.Active("CanvasLandscape"));
    EXPECT_FALSE(h.Active("CanvasPortrait"));
    EXPECT_TRUE(h.Active("LoadingOverlay/LandScape"));
    // Goes past the five seconds for which the overlay covers the opening.
    h.StepSeconds(5.5f);
    EXPECT_FALSE(h.Active("LoadingOverlay/LandScape"));
}

TEST_F(GameTest, TheStudioSplashHoldsOnlyAsLongAsTheStartUpRoad) {
    h.Load("sabelton_SplashScreen");
    // Signed in about 1 s after start, the game is entered 3 s later; the load takes a few frames.
    h.StepSeconds(4.0f);
    // With the default of 2000 frames a slow splash would pass unnoticed; 30 frames leave room for
    // the load and little more.
    ASSERT_TRUE(StepUntilScene("MainScene", 30)) << "the splash waits longer than the start-up road";
}

// Runs each orientation in a harness of its own, since the copy to show depends on the device as
// set before the load.
TEST_F(GameTest, TheOpeningOverlayShowsItIsWorkingWhileItsBarStaysEmpty) {
    struct Case {
        engine::Orientation orientation;
        const char* copy;
    };
    for (const Case& c : {Case{engine::Orientation::LandscapeLeft, "LoadingOverlay/LandScape"},
                          Case{engine::Orientation::Portrait, "LoadingOverlay/Portrait"}}) {
        SCOPED_TRACE(c.copy);
        harness::Harness run{RegisterAllScenes};
        run.engine().GetDevice().SetOrientation(c.orientation);
        run.Load("MainScene");
        ASSERT_TRUE(run.Active(c.copy));
        const std::string bar = std::string(c.copy) + "/ProgressBar/Bg";
        auto markX = [&] { return run.Component<engine::RectTransform>(bar + "/Mark").anchoredPosition().x; };
        const std::string firstTip = run.Text(std::string(c.copy) + "/Tip");
        std::vector<float> seen;
        // Samples the mark at 0.3, 0.6, 0.9 and 1.2 s; the first and last positions must differ.
        for (int i = 0; i < 4; ++i) {
            run.StepSeconds(0.3f);
            seen.push_back(markX());
        }
        EXPECT_NE(seen.front(), seen.back()) << "the mark moves";
        EXPECT_EQ(run.Component<engine::Image>(bar + "/Fill").fillAmount(), 0.0f) << "the bar itself stays empty";
        // Brings the overlay's age to 2.7 s, by when the tip must have changed. The 2.5 s stepped
        // later make 5.2 s, past its end.
        run.StepSeconds(1.5f);
        EXPECT_NE(run.Text(std::string(c.copy) + "/Tip"), firstTip) << "a second tip follows";
        EXPECT_EQ(firstTip.rfind("Tip: ", 0), 0u);
        run.StepSeconds(2.5f);
        EXPECT_FALSE(run.Find(c.copy)->activeSelf()) << "the five seconds are the overlay's own";
    }
}

TEST_F(GameTest, AGainShowsInBothCopiesAndSurvivesTravelThroughLoadScene) {
    h.Load("MainScene");
    h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(2500000.0));
    h.Step();
    EXPECT_EQ(h.Text(kCash), "$2.50 Million");
    EXPECT_EQ(h.Text(kCashPort), "$2.50 Million");

    // The overlay is checked before a frame is stepped, so it must come up while the message is
    // handled. The scene itself changes in the next frame.
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("MainScene"));
    EXPECT_TRUE(h.Active("LoadingOverlay/LandScape"));
    h.Step();
    EXPECT_EQ(h.SceneName(), "LoadScene");
    EXPECT_TRUE(h.Active("LandPanel"));
    ASSERT_TRUE(StepUntilScene("MainScene", 200));
    // The world was built anew after LoadScene, so the amount must have been carried over the
    // change.
    EXPECT_EQ(h.Text(kCash), "$2.50 Million");
    game::TimerSingleton* clock = game::TimerSingleton::instance(h.engine());
    ASSERT_NE(clock, nullptr);
    // Travel inside the app leaves the scene's name on the clock; after a restart it is empty, as
    // the last test shows.
    EXPECT_EQ(clock->ActiveScene, "MainScene");
    EXPECT_EQ(ClockCount(), 1u);
}

TEST_F(GameTest, APortraitDeviceShowsThePortraitCopies) {
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.engine().GetDevice().SetScreen({720, 1280});
    h.Load("sabelton_SplashScreen");
    EXPECT_TRUE(h.Active("Portrait"));
    EXPECT_FALSE(h.Active("LandScape"));
    ASSERT_TRUE(StepUntilScene("MainScene"));
    EXPECT_TRUE(h.Active("CanvasPortrait"));
    EXPECT_FALSE(h.Active("CanvasLandscape"));
    EXPECT_TRUE(h.Active("LoadingOverlay/Portrait"));
    EXPECT_EQ(h.Text(kCashPort), "$0");
}

TEST_F(GameTest, TheGameSplashLoadsTheWorldByItself) {
    h.Load("SplashScreen");
    ASSERT_TRUE(StepUntilScene("MainScene", 300));
    EXPECT_EQ(h.Text(kDiamonds), "25");
}

// Travels once, plays 1000 s, quits and stays away for 60 s. Measuring from the travel instead of
// the quit would give about 1060 s.
TEST_F(GameTest, ComingBackAfterAQuitMeasuresTheTimeAwayFromTheLastRun) {
    h.Load("sabelton_SplashScreen");
    ASSERT_TRUE(StepUntilScene("MainScene"));
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("MainScene"));
    ASSERT_TRUE(StepUntilScene("LoadScene", 5));
    ASSERT_TRUE(StepUntilScene("MainScene", 200));
    h.AdvanceClock(1000.0);
    h.Restart();
    h.AdvanceClock(60.0);
    h.Load("sabelton_SplashScreen");
    ASSERT_TRUE(StepUntilScene("MainScene"));
    game::TimerSingleton* clock = game::TimerSingleton::instance(h.engine());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->ActiveScene, "");
    // Saved after the world is up, so getTimeLeft has to take the measured absence off this value
    // itself: 100 - 60 leaves 40 s.
    h.store().Save("btnName_Miner?tag=time_GenLeft", 100.0f);
    // 60 s away plus the few seconds of this start; not the 1000 s played before the quit.
    EXPECT_NEAR(clock->getTimeLeft("Miner"), 100.0f - 60.0f, 0.5f);
    EXPECT_NEAR(clock->getTimeOfflineSeconds(), 60.0f, 0.5f);
}

}  // namespace

}  // namespace scenes_test
