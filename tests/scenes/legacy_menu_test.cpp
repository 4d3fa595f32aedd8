// "MainMenu", the older start menu: its profile card's scene buttons, its mode buttons that name
// scenes never built, and its notice dot that nothing calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_traversal.h"
#include "game/economy/timer_singleton.h"
#include "game/services/spinner.h"
#include "game/shell/avatar_option.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

struct LegacyMenuTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    // Steps frames and remembers every scene that was loaded on the way.
    std::vector<std::string> StepRecording(int frames) {
        // The scene's name is read once after each frame and repeats in a row are folded, so five
        // frames in MainScene give one entry. The scene shown before the first frame is not
        // recorded, but a scene left and entered again is listed twice.
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            h.Step();
            if (seen.empty() || seen.back() != h.SceneName()) seen.push_back(h.SceneName());
        }
        return seen;
    }
};

TEST_F(LegacyMenuTest, BothCopiesCarryEveryButtonAndTheClock) {
    h.Load("MainMenu");
    ASSERT_NE(h.Find("GameTimer"), nullptr);
    for (const char* copy : {"LandScape", "Portrait"}) {
        SCOPED_TRACE(copy);
        const std::string content = std::string(copy) + "/Content";
        // The modes run from 3 to 10 parts, which makes eight buttons in each copy.
        for (int parts = 3; parts <= 10; ++parts) {
            EXPECT_EQ(h.Text(content + "/Body/Modes/" + std::to_string(parts) + "PartModeBtn/Text"), std::to_string(parts) + " Part Mode");
        }
        for (const char* button : {"HomeBtn", "WheelBtn", "RaveridBtn"}) {
            EXPECT_NE(h.Find(content + "/Body/ProfileCard/Column/" + std::string(button)), nullptr) << button;
        }
        EXPECT_EQ(h.Text(content + "/LegacyBtn/Text"), "Legacy");
    }
    // One copy shows, by the device's shape.
    EXPECT_NE(h.Active("LandScape"), h.Active("Portrait"));
}

TEST_F(LegacyMenuTest, AProfileButtonLoadsItsSceneDirectlyAndTellsTheClock) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"HomeBtn", "MainScene"}, Case{"WheelBtn", "DemoWheel"}, Case{"RaveridBtn", "Raverid"}}) {
        SCOPED_TRACE(c.button);
        h.Load("MainMenu");
        // The rounds share one bus, so the record is emptied to make sure that the report read
        // below comes from this click.
        h.bus().Clear();
        ASSERT_TRUE(h.Click(std::string("LandScape/Content/Body/ProfileCard/Column/") + c.button));
        const std::vector<std::string> seen = StepRecording(5);
        // The target must be the sole entry. A switch that took longer than one frame would put
        // MainMenu first, and a way through LoadScene would add that name.
        EXPECT_EQ(seen, (std::vector<std::string>{c.scene})) << "no loading scene on the way";
        EXPECT_EQ(h.Component<game::TimerSingleton>("GameTimer").ActiveScene, c.scene);
        EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), std::string("Enter_Room_") + c.scene);
    }
}

TEST_F(LegacyMenuTest, OldRoomNamesMapToTheirScenes) {
    h.Load("MainMenu");
    // The handler is called directly with an old room name. "Resort" has to load "Las Vegas", and
    // the report must carry the new name as well.
    h.Component<game::AvatarOption>("MainMenu/AvatarOption").OnChangeScene("Resort");
    EXPECT_EQ(StepRecording(5), (std::vector<std::string>{"Las Vegas"}));
    EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Enter_Room_Las Vegas");
    EXPECT_EQ(game::AvatarOption::SceneFor("Banker"), "Italy");
    // A name that needs no mapping comes back unchanged.
    EXPECT_EQ(game::AvatarOption::SceneFor("Chicago"), "Chicago");
}

TEST_F(LegacyMenuTest, ModeButtonsAndTheNoticeMessageLeaveTheMenuAsItIs) {
    h.Load("MainMenu");
    std::vector<std::string> errors;
    // The sink keeps error lines alone. Each is copied into a string, because a string_view does
    // not own the text it points to. SetSink returns the sink it replaces, which is kept so that
    // it can be put back.
    const auto previous = engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    for (int parts = 3; parts <= 10; ++parts) {
        ASSERT_TRUE(h.Click("LandScape/Content/Body/Modes/" + std::to_string(parts) + "PartModeBtn"));
        h.Step(2);
        EXPECT_EQ(h.SceneName(), "MainMenu");
    }
    h.engine().GetBus().Send("On_Legacy", engine::Payload(0));
    h.Step(2);
    engine::Log::SetSink(previous);
    EXPECT_EQ(h.SceneName(), "MainMenu");
    // One error for each of the eight mode buttons, and none for On_Legacy. The check also guards
    // front() and back(), which must not be called on an empty vector.
    ASSERT_EQ(errors.size(), 8u);
    // The quotes pin the whole scene name, and front and back pin the order of the clicks, from 3
    // to 10.
    EXPECT_NE(errors.front().find("'3PartMode'"), std::string::npos) << errors.front();
    EXPECT_NE(errors.back().find("'10PartMode'"), std::string::npos) << errors.back();
}

TEST_F(LegacyMenuTest, TheDemoWheelsBackButtonLoadsTheMenuDirectly) {
    h.Load("DemoWheel");
    for (const char* copy : {"LandScape", "Portrait"}) {
        EXPECT_EQ(h.Find(std::string(copy) + "/Content/Rim/Wheel")->GetComponent<game::Spinner>()->weightList.size(), 8u) << copy;
    }
    ASSERT_NE(h.Find("GameTimer"), nullptr);
    ASSERT_TRUE(h.Click("LandScape/Content/Buttons/BackBtn"));
    EXPECT_EQ(StepRecording(5), (std::vector<std::string>{"MainMenu"}));
}

// Every element the two older scenes draw lies inside the copy the device shows, in either
// orientation: a copy too tall for its canvas cuts its title or its buttons off.
TEST_F(LegacyMenuTest, BothScenesFitTheirCanvasInEachOrientation) {
    struct Shape {
        engine::Orientation orientation;
        engine::ScreenSize screen;
        engine::Vec2 canvas;
    };
    const Shape shapes[] = {{engine::Orientation::LandscapeLeft, {1280, 720}, engine::Canvas::kLandscapeSize},
                            {engine::Orientation::Portrait, {720, 1280}, engine::Canvas::kPortraitSize}};
    for (const Shape& shape : shapes) {
        for (const char* scene : {"MainMenu", "DemoWheel"}) {
            SCOPED_TRACE(scene);
            // Orientation and screen size are both set before the load, so no round inherits the
            // shape of the one before it from the shared harness.
            h.engine().GetDevice().SetOrientation(shape.orientation);
            h.engine().GetDevice().SetScreen(shape.screen);
            h.Load(scene);
            h.Step(2);
            // Counts the elements examined. Without it, a scene that drew nothing would pass,
            // since the checks run inside the callback.
            size_t drawn = 0;
            engine::UiTraversal::Visit(h.engine(), [&](const engine::UiElement& e) {
                // The canvas is recognised by its reference width, which works as long as the
                // landscape and portrait widths differ. Elements of the other copy and the
                // SaveNotice are left out.
                if (e.canvas->referenceSize().x != shape.canvas.x || e.object->name() == "SaveNotice") return;
                ++drawn;
                // The centre is checked for each element that gets this far, turned or not. The
                // top and bottom edges are checked at rotation 0 alone, with half a unit of slack
                // for rounding.
                const engine::Vec2 c = e.RotatedCenter();
                EXPECT_TRUE(c.x >= 0.0f && c.y >= 0.0f && c.x <= shape.canvas.x && c.y <= shape.canvas.y) << e.object->name();
                if (e.rotation.degrees == 0.0f) {
                    EXPECT_GE(e.rect.y, -0.5f) << e.object->name();
                    EXPECT_LE(e.rect.Bottom(), shape.canvas.y + 0.5f) << e.object->name();
                }
            });
            EXPECT_GT(drawn, 20u);
        }
    }
}

TEST_F(LegacyMenuTest, TheClockReachesTheMenuThroughTheLoadingScene) {
    h.Load("MainScene");
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload(std::string("MainMenu")));
    // The number of frames spent in the loading scene is not fixed, so the test waits for the name
    // and gives up after 2000 steps.
    ASSERT_TRUE(h.StepUntil([&] { return h.SceneName() == "MainMenu"; }, 2000));
}

}  // namespace
}  // namespace scenes_test
