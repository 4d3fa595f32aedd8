/*
 * Feeds pointer and wheel input in window pixels to an InputRouter over a loaded test scene, then
 * checks the outcome through a click recorder and the list's scroll offset. The scene has to be
 * loaded before the recorder is looked up, and the viewport set before the first tap. GoogleTest
 * builds a new fixture for each test, so click counts and scroll offsets start over.
 */
#include <gtest/gtest.h>

#include "app/input_router.h"
#include "app_test_scene.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/ui/scroll_view.h"
#include "harness/harness.h"

namespace app_test {

namespace {

class InputRouting : public ::testing::Test {
protected:
    void SetUp() override {
        h.Load(app_test::kSceneName);
        recorder = &h.Component<app_test::ClickRecorder>("Screens");
        // At this size window points equal landscape canvas points, so the tests can use canvas
        // coordinates directly.
        input.SetViewport({1280, 720});
    }
    // Presses and releases at one point. The result is PointerUp's: true when the release clicked
    // a button.
    bool Tap(float x, float y) {
        input.PointerDown({x, y});
        return input.PointerUp({x, y});
    }
    engine::ScrollView& List() { return h.Component<engine::ScrollView>("Screens/Landscape/List"); }

    // Declared before the router, which is built from this harness's engine and is destroyed
    // first.
    harness::Harness h{app_test::RegisterAppTestScene};
    app::InputRouter input{h.engine()};
    app_test::ClickRecorder* recorder = nullptr;
};

TEST_F(InputRouting, TapReachesTheTopmostInteractableButton) {
    struct Case {
        const char* what;
        float x, y;
        const char* clicked;  // null: nothing is clicked
    };
    const Case cases[] = {
        {"a button alone", 150, 500, "Under"},
        {"where two overlap, the later sibling", 250, 500, "Over"},
        {"the top one past the overlap", 350, 500, "Over"},
        {"an inactive button lets the one below have it", 500, 500, "BehindInactive"},
        {"a non-interactable button swallows the tap", 600, 500, nullptr},
        {"a list item inside the scroll view", 800, 550, "Item0"},
        {"the background is no button", 50, 50, nullptr},
        {"below the scroll view, where a clipped item would be", 800, 700, nullptr},
    };
    for (const Case& c : cases) {
        const int before = recorder->Total();
        // A case that expects no click has no name to look up.
        const int beforeThis = c.clicked ? recorder->Count(c.clicked) : 0;
        const bool clicked = Tap(c.x, c.y);
        EXPECT_EQ(clicked, c.clicked != nullptr) << c.what;
        if (c.clicked) {
            // The total and the named count must both rise by one, which rules out a second button
            // being clicked by the same tap.
            EXPECT_EQ(recorder->Total(), before + 1) << c.what;
            EXPECT_EQ(recorder->Count(c.clicked), beforeThis + 1) << c.what;
        } else {
            EXPECT_EQ(recorder->Total(), before) << c.what;
        }
    }
    // The swallowed tap must reach neither the locked button nor the one behind it.
    EXPECT_EQ(recorder->Count("Locked"), 0);
    EXPECT_EQ(recorder->Count("BehindLocked"), 0);
}

TEST_F(InputRouting, ReleaseAwayFromThePressedButtonDoesNotClick) {
    input.PointerDown({150, 500});
    EXPECT_FALSE(input.PointerUp({50, 50}));
    input.PointerDown({150, 500});
    EXPECT_FALSE(input.PointerUp({350, 500}));  // released on another button
    EXPECT_EQ(recorder->Total(), 0);
}

TEST_F(InputRouting, DragInsideTheListScrollsItAndClicksNothing) {
    input.PointerDown({800, 600});
    input.PointerMove({800, 560});
    input.PointerMove({800, 500});
    EXPECT_TRUE(input.dragging());
    EXPECT_FALSE(input.PointerUp({800, 500}));
    // The offset is the full travel from the press, 600 - 500 = 100, including the first 40 px
    // move.
    EXPECT_FLOAT_EQ(List().contentOffset().y, 100.0f);
    EXPECT_EQ(recorder->Total(), 0);
    // Scrolled by 100, the point that showed Item0 now shows Item1's top half.
    EXPECT_TRUE(Tap(800, 560));
    EXPECT_EQ(recorder->Count("Item1"), 1);
}

TEST_F(InputRouting, SmallMovesStillClick) {
    input.PointerDown({800, 550});
    // A move of 3 by 2 px stays below the drag threshold, so the press survives as a click and the
    // list stays put.
    input.PointerMove({803, 552});
    EXPECT_FALSE(input.dragging());
    EXPECT_TRUE(input.PointerUp({803, 552}));
    EXPECT_EQ(recorder->Count("Item0"), 1);
    EXPECT_FLOAT_EQ(List().contentOffset().y, 0.0f);
}

TEST_F(InputRouting, WheelScrollsTheListUnderThePointerWithinItsRange) {
    input.Wheel({800, 550}, {0, -1});
    EXPECT_FLOAT_EQ(List().contentOffset().y, app::InputRouter::kWheelStep);
    // A negative wheel y scrolls down; the offset stops at 600 - 200 = 400 however large the step.
    input.Wheel({800, 550}, {0, -100});
    EXPECT_FLOAT_EQ(List().contentOffset().y, 400.0f);  // content 600 in a 200 viewport
    input.Wheel({150, 500}, {0, 5});                    // not over the list
    EXPECT_FLOAT_EQ(List().contentOffset().y, 400.0f);
    input.Wheel({800, 550}, {0, 100});
    EXPECT_FLOAT_EQ(List().contentOffset().y, 0.0f);
}

TEST_F(InputRouting, WindowPointsMapThroughTheCanvasFit) {
    // A window twice the size: every point doubles.
    input.SetViewport({2560, 1440});
    EXPECT_TRUE(Tap(300, 1000));
    EXPECT_EQ(recorder->Count("Under"), 1);
    // A taller window letterboxes the landscape canvas 140 px down.
    input.SetViewport({1280, 1000});
    EXPECT_FALSE(Tap(150, 500));
    // The bar is (1000 - 720) / 2 = 140 px, so canvas y 500 is now at window y 640.
    EXPECT_TRUE(Tap(150, 640));
    EXPECT_EQ(recorder->Count("Under"), 2);
}

TEST_F(InputRouting, PortraitCopyTakesTapsOnlyInPortrait) {
    // The same point misses in landscape, so the later hit comes from the orientation change.
    EXPECT_FALSE(Tap(250, 350));
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.Step();
    input.SetViewport({720, 1280});
    EXPECT_TRUE(Tap(250, 350));
    EXPECT_EQ(recorder->Count("PortraitButton"), 1);
}

}  // namespace

}  // namespace app_test
