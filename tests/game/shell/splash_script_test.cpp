/*
 * Drives a splash scene from its load to the arrival of "Next" and checks when that load begins,
 * how the bars follow it and which copy is shown. The fixture registers the splash under a name
 * chosen by the test, because the name decides the behaviour: "SplashScreen" starts its load by
 * itself, while "sabelton_SplashScreen" waits for OnStartLoadNextScene(). Starting the load builds
 * the next scene at once, but the scene name changes only some frames later, so the tests follow
 * the two separately. A last test checks the orientation rule without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "game/services/ad_stats_tracker.h"
#include "game/services/sign_in_on_click.h"
#include "game/shell/splash_script.h"
#include "harness/harness.h"

namespace game_test {

namespace {

using game::SplashScript;

// Says whether the splash scene also gets the persistent tracker object, which signs in and then
// asks for the next scene without the test calling the splash.
enum class WithStartUp { No, Yes };

// A splash scene under the given name with both copies and a bar in each, loading "Next".
struct SplashTest : ::testing::Test {
    // Counts how often "Next" was built, which happens as a load begins, not as the scene is
    // entered. It is declared before the harness, so it outlives the builder that writes to it.
    int builtNext = 0;
    harness::Harness h;

    SplashTest() {
        h.Register("Next", [this](engine::Scene& s) {
            ++builtNext;
            s.CreateObject("Arrived");
        });
        // Ten frames bring the progress to 0.9, so each frame adds 0.09. The bar values expected
        // after 5 and 10 frames rest on this number.
        h.engine().GetScenes().SetLoadFrames(10);
    }

    void RegisterSplash(const std::string& name, float delay, WithStartUp startUp = WithStartUp::No) {
        h.Register(name, [delay, startUp](engine::Scene& s) {
            auto& splash = s.CreateObject("Main Camera").AddComponent<SplashScript>();
            splash.OnGotoScene = "Next";
            splash.delaySceneLoad = delay;
            auto& land = s.CreateObject("LandScape");
            auto& port = s.CreateObject("Portrait");
            splash.landScape = land.GetHandle();
            splash.portrat = port.GetHandle();
            for (auto* copy : {&land, &port}) {
                auto& bar = copy->AddChild("Bar").AddComponent<engine::Image>();
                // Starts at 0.3 so that the 0 seen right after the load must have been set by the
                // splash.
                bar.SetFillAmount(0.3f);
                splash.loadingBar.push_back(bar.gameObject().GetHandle());
            }
            if (startUp == WithStartUp::Yes) {
                auto& tracker = s.CreateObject("TimeTracker");
                // Keeps the object alive when the splash gives way to "Next". The start-up test
                // looks for it there at the end.
                tracker.MakePersistent();
                tracker.AddComponent<game::AdStatsTracker>();
                tracker.AddComponent<game::SignInOnClick>();
            }
        });
    }

    SplashScript& splash() { return h.Component<SplashScript>("Main Camera"); }
    float Bar(const char* copy) { return h.Component<engine::Image>(std::string(copy) + "/Bar").fillAmount(); }
};

TEST_F(SplashTest, TheStudioSplashWaitsUntilToldAndFillsItsBarsOnTheWay) {
    RegisterSplash("sabelton_SplashScreen", 0.0f);
    h.Load("sabelton_SplashScreen");
    EXPECT_EQ(Bar("LandScape"), 0.0f);
    // A whole minute without a call, to show that this splash has no timer of its own.
    h.StepSeconds(60.0f);
    EXPECT_EQ(h.SceneName(), "sabelton_SplashScreen");
    EXPECT_EQ(builtNext, 0);

    splash().OnStartLoadNextScene();  // with no delay the load starts at once
    EXPECT_EQ(builtNext, 1);
    h.Step(5);
    // The bar shows progress as a share of 0.9, so 0.45 / 0.9 = 0.5 and a progress of 0.9 fills it
    // completely.
    EXPECT_NEAR(Bar("LandScape"), 0.5f, 1e-6f);  // progress 0.45
    EXPECT_NEAR(Bar("Portrait"), 0.5f, 1e-6f);
    h.Step(5);  // progress 0.9: full bars, activation allowed
    EXPECT_EQ(Bar("LandScape"), 1.0f);
    EXPECT_EQ(Bar("Portrait"), 1.0f);
    EXPECT_EQ(h.SceneName(), "sabelton_SplashScreen");
    // Full bars come one frame before the change: activation is allowed in the tenth frame and the
    // scene is entered in the next.
    h.Step();
    EXPECT_EQ(h.SceneName(), "Next");
    EXPECT_NE(h.Find("Arrived"), nullptr);
}

TEST_F(SplashTest, ASecondRequestToLoadIsIgnored) {
    RegisterSplash("sabelton_SplashScreen", 0.5f);
    h.Load("sabelton_SplashScreen");
    std::vector<std::string> warnings;
    // Collects warnings only, since each refused request is expected to log one.
    auto previous = engine::Log::SetSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    splash().OnStartLoadNextScene();
    splash().OnStartLoadNextScene();
    h.StepSeconds(0.6f);
    splash().OnStartLoadNextScene();
    // Put back before the checks, because a failing ASSERT leaves the test at once and the sink
    // refers to a local vector.
    engine::Log::SetSink(previous);
    EXPECT_EQ(builtNext, 1);
    // Of three requests the first is taken. The second comes during the 0.5 s delay and the third
    // at 0.6 s with the load under way, and both are refused with a warning.
    EXPECT_EQ(warnings.size(), 2u);
    ASSERT_TRUE(h.StepUntil([this] { return h.SceneName() == "Next"; }, 30));
    EXPECT_EQ(builtNext, 1);
}

TEST_F(SplashTest, TheGameSplashStartsItsLoadByItselfAfterItsDelay) {
    RegisterSplash("SplashScreen", 0.5f);
    h.Load("SplashScreen");
    // 0.45 s and then 0.55 s lie on either side of the 0.5 s delay.
    h.StepSeconds(0.45f);
    EXPECT_EQ(builtNext, 0);
    h.StepSeconds(0.1f);
    EXPECT_EQ(builtNext, 1);
    ASSERT_TRUE(h.StepUntil([this] { return h.SceneName() == "Next"; }, 30));
}

TEST_F(SplashTest, TheStartUpEntersTheGameOnceThreeSecondsAfterSigningIn) {
    RegisterSplash("sabelton_SplashScreen", 0.0f, WithStartUp::Yes);
    h.Load("sabelton_SplashScreen");
    // Ready at once, the probe 1 s later, then a few polls to sign in; the entry 3 s after that.
    h.StepSeconds(3.9f);
    // The probe at 1 s plus 3 s makes 4 s at the earliest, and the polls add a little. Nothing may
    // have begun at 3.9 s, and the load must have begun by 4.3 s.
    EXPECT_EQ(builtNext, 0);
    h.StepSeconds(0.4f);
    EXPECT_EQ(builtNext, 1);
    ASSERT_TRUE(h.StepUntil([this] { return h.SceneName() == "Next"; }, 30));
    // Ten more seconds in the new scene, with the tracker still alive, to show that it does not
    // ask for the load a second time.
    h.StepSeconds(10.0f);
    EXPECT_EQ(builtNext, 1);
    EXPECT_NE(h.engine().FindPersistent("TimeTracker"), nullptr);
}

TEST_F(SplashTest, TheSplashFollowsTheDeviceAndCountsAFlatDeviceAsPortrait) {
    RegisterSplash("sabelton_SplashScreen", 0.0f);
    engine::Device& device = h.engine().GetDevice();
    struct Step {
        engine::Orientation orientation;
        bool landscapeShown;
    };
    device.SetOrientation(engine::Orientation::FaceUp);
    h.Load("sabelton_SplashScreen");
    // Wide screen: landscape at the start, portrait from the first frame.
    EXPECT_FALSE(h.Active("LandScape"));
    EXPECT_TRUE(h.Active("Portrait"));
    // The order matters, as each step starts from the copy the last one left. Unknown after
    // LandscapeRight has to keep landscape, and FaceDown then has to switch to portrait.
    const std::vector<Step> steps = {
        {engine::Orientation::LandscapeRight, true}, {engine::Orientation::Unknown, true},
        {engine::Orientation::FaceDown, false},      {engine::Orientation::PortraitUpsideDown, false},
        {engine::Orientation::LandscapeLeft, true},
    };
    for (const Step& step : steps) {
        device.SetOrientation(step.orientation);
        h.Step();
        EXPECT_EQ(h.Active("LandScape"), step.landscapeShown) << engine::OrientationName(step.orientation);
        // Not equal means that Portrait is the opposite of LandScape, so exactly one copy is shown
        // after each step.
        EXPECT_NE(h.Active("Portrait"), step.landscapeShown) << engine::OrientationName(step.orientation);
    }
}

TEST(OrientationRule, AtStartAFlatOrUnknownDeviceGoesByTheScreensAspect) {
    using engine::Orientation;
    using game::OrientationRule;
    using game::ScreenCopy;
    const engine::ScreenSize wide{1280, 720};
    const engine::ScreenSize tall{720, 1280};
    EXPECT_EQ(OrientationRule::AtStart(Orientation::FaceUp, wide), ScreenCopy::Landscape);
    EXPECT_EQ(OrientationRule::AtStart(Orientation::FaceDown, tall), ScreenCopy::Portrait);
    EXPECT_EQ(OrientationRule::AtStart(Orientation::Unknown, tall), ScreenCopy::Portrait);
    // A clear orientation wins over the aspect: Portrait on a 1280 by 720 screen still gives the
    // portrait copy. The aspect decides only for the flat and unknown cases above.
    EXPECT_EQ(OrientationRule::AtStart(Orientation::Portrait, wide), ScreenCopy::Portrait);
    EXPECT_EQ(OrientationRule::AtStart(Orientation::LandscapeRight, tall), ScreenCopy::Landscape);
    // An empty result means the copy on show stays. Only a flat device depends on the second
    // argument, while Unknown leaves the copy alone even when flat counts as portrait.
    EXPECT_EQ(OrientationRule::EachFrame(Orientation::FaceUp, game::FlatDevice::KeepsCopy), std::nullopt);
    EXPECT_EQ(OrientationRule::EachFrame(Orientation::FaceUp, game::FlatDevice::CountsAsPortrait), ScreenCopy::Portrait);
    EXPECT_EQ(OrientationRule::EachFrame(Orientation::Unknown, game::FlatDevice::CountsAsPortrait), std::nullopt);
}

}  // namespace

}  // namespace game_test
