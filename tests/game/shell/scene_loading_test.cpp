/*
 * Watches a loading overlay through which of its two copies is active, in a scene that holds
 * nothing else. Each test loads "Play", steps time to one side or the other of the five-second
 * opening, and may turn the device or send "OnStartChangeScene". An orientation meant for the
 * first copy shown has to be set before the load, while a later turn needs a step before the
 * overlay can follow it. The message takes effect at once, without a step.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "game/shell/scene_loading.h"
#include "harness/harness.h"

namespace game_test {

namespace {

// A playable scene with only its loading overlay; "OnStartChangeScene" has no clock to answer
// it here, so the scene stays and the overlay can be watched.
struct OverlayTest : ::testing::Test {
    harness::Harness h;

    OverlayTest() {
        h.Register("Play", [](engine::Scene& s) {
            auto& overlay = s.CreateObject("Overlay");
            auto& loading = overlay.AddComponent<game::SceneLoading>();
            for (const char* name : {"LandScape", "Portrait"}) {
                auto& copy = overlay.AddChild(name);
                // The bar starts at 0.7 so that the 0 checked after the opening can only come from
                // a reset by the overlay.
                copy.AddChild("ProgressBar").AddChild("Bg").AddChild("Fill").AddComponent<engine::Image>().SetFillAmount(0.7f);
                (std::string(name) == "LandScape" ? loading.landScape : loading.portrat) = copy.GetHandle();
            }
        });
    }

    float Fill(const char* copy) {
        return h.Component<engine::Image>(std::string("Overlay/") + copy + "/ProgressBar/Bg/Fill").fillAmount();
    }
    void ChangeScene() { h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("Elsewhere")); }
};

TEST_F(OverlayTest, CoversTheFirstFiveSecondsThenGoesWithItsBarReset) {
    h.Load("Play");
    EXPECT_TRUE(h.Active("Overlay/LandScape"));
    EXPECT_FALSE(h.Active("Overlay/Portrait"));
    // Stops at 4.9 s, and the next step reaches 5.1 s, so the two checks lie on either side of the
    // five seconds.
    h.StepSeconds(4.9f);
    EXPECT_TRUE(h.Active("Overlay/LandScape"));
    h.StepSeconds(0.2f);
    EXPECT_FALSE(h.Active("Overlay/LandScape"));
    EXPECT_FALSE(h.Active("Overlay/Portrait"));
    EXPECT_EQ(Fill("LandScape"), 0.0f);
    EXPECT_EQ(Fill("Portrait"), 0.0f);
}

TEST_F(OverlayTest, ASceneChangeCoversTheSceneAgainInTheOrientationOfThatMoment) {
    h.Load("Play");
    h.StepSeconds(6.0f);
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.Step();
    // Once removed it no longer follows the device.
    EXPECT_FALSE(h.Active("Overlay/Portrait"));
    ChangeScene();
    // Checked without a step after the message: the copy is chosen while the message is being
    // handled, from the device's orientation at that moment.
    EXPECT_TRUE(h.Active("Overlay/Portrait"));
    EXPECT_FALSE(h.Active("Overlay/LandScape"));
    // Turning the device after the cover is back must change nothing, so Portrait is still
    // expected after the step.
    h.engine().GetDevice().SetOrientation(engine::Orientation::LandscapeLeft);
    h.Step();
    EXPECT_TRUE(h.Active("Overlay/Portrait"));
}

TEST_F(OverlayTest, FollowsTheDeviceWhileItCoversTheOpeningAndAFlatDeviceCountsAsPortrait) {
    // Set before the load, because the copy is already checked straight after it, before a frame
    // is stepped.
    h.engine().GetDevice().SetOrientation(engine::Orientation::FaceUp);
    h.Load("Play");
    EXPECT_TRUE(h.Active("Overlay/Portrait"));
    h.engine().GetDevice().SetOrientation(engine::Orientation::LandscapeRight);
    h.Step();
    EXPECT_TRUE(h.Active("Overlay/LandScape"));
    ChangeScene();  // within the first 5 s: shown again, still following
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.Step();
    EXPECT_TRUE(h.Active("Overlay/Portrait"));
}

TEST_F(OverlayTest, StopsListeningWhenDisabled) {
    h.Load("Play");
    h.StepSeconds(6.0f);
    // At 6 s the overlay is already down, so finding it inactive after the message means the
    // message was not acted on. The listener count then shows that it really left the bus.
    h.Component<game::SceneLoading>("Overlay").SetEnabled(false);
    ChangeScene();
    EXPECT_FALSE(h.Active("Overlay/LandScape"));
    EXPECT_EQ(h.engine().GetBus().ListenerCount("OnStartChangeScene"), 0u);
}

}  // namespace

}  // namespace game_test
