/*
 * Checks how anchors, pivot, position, size and scale turn into rects on a canvas, and how
 * scrolling and window fitting build on that. The layout tests register a builder under a scene
 * name, load that scene, and then look objects up by path, so the lookups have to follow the load.
 * Expected rects are in canvas units with y growing downward, 1280 x 720 in landscape and 720 x
 * 1280 in portrait. The window fitting test needs no scene and works on Canvas objects directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "harness/harness.h"
#include "ui_builders.h"

namespace engine_test {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

// One row of the layout table. The five vectors go to the setters unchanged, and expected reads x,
// y, width, height. Rows are filled by position, so reordering the fields silently changes what
// each row means.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
};

// Parent rect: the landscape canvas, 1280 x 720.
TEST(RectTransform, WorldRectFollowsAnchorsPivotAndSizeDelta) {
    // Size is the anchor span plus sizeDelta, and the pivot point is the pivot's share of the
    // anchor span plus position. For the stretched top bar the width is 1280 - 20 = 1260, the
    // pivot point is at x = 640, and the left edge is 640 - 0.5 * 1260 = 10.
    const AnchorCase cases[] = {
        {"centred default", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20, 200, 50}},
        {"bottom-right inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
        {"pivot at own top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {640, 360, 100, 100}},
        {"positive y moves down", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {200, 60}, {540, 30, 200, 60}},
        {"top bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 80}, {10, 5, 1260, 80}},
        {"full stretch less margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 1240, 660}},
        {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {640, 0, 640, 720}},
    };
    for (const AnchorCase& c : cases) {
        // A fresh harness per row keeps the rows apart, as all use the same scene name and paths.
        // The builder can hold c by reference because the harness is destroyed before c is.
        harness::Harness h;
        h.Register("T", [&c](engine::Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& rt = canvas.AddChild("E").AddComponent<RectTransform>();
            rt.SetAnchors(c.anchorMin, c.anchorMax);
            rt.SetPivot(c.pivot);
            rt.SetAnchoredPosition(c.position);
            rt.SetSizeDelta(c.sizeDelta);
        });
        h.Load("T");
        EXPECT_EQ(engine_test::Get<RectTransform>(h, "Canvas/E").WorldRect(), c.expected) << c.name;
    }
}

TEST(RectTransform, StretchPlaceAndNestingCompose) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>(engine::CanvasOrientation::Portrait);
        auto& panel = engine_test::Box(canvas, "Panel", {100, 200, 400, 300});
        // An object without a RectTransform passes its parent's rect through.
        auto& group = panel.AddChild("Group");
        // The insets read left, top, right, bottom. In the 400 x 300 rect at (100, 200) they give
        // x = 110, y = 220, width 400 - 10 - 30 = 360 and height 300 - 20 - 40 = 240.
        group.AddChild("Fill").AddComponent<RectTransform>().SetStretch({10, 20, 30, 40});
        engine_test::Box(group, "Corner", {5, 5, 50, 50});
        canvas.AddChild("Whole").AddComponent<RectTransform>().SetStretch();
    });
    h.Load("T");
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas")), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/Whole")), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/Panel/Group")), (Rect{100, 200, 400, 300}));
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/Panel/Group/Fill")), (Rect{110, 220, 360, 240}));
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/Panel/Group/Corner")), (Rect{105, 205, 50, 50}));
}

TEST(RectTransform, ScaleActsAboutThePivotAndCarriesToChildren) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& panel = engine_test::Box(canvas, "Panel", {100, 100, 400, 200});  // pivot at its top-left
        // Scaling about the top-left pivot keeps (100, 100) fixed and doubles 400 x 200 to 800 x
        // 400. Inner's inset of 10 doubles as well, so it starts at 120 and is 800 - 2 * 20 = 760
        // wide.
        engine_test::Get<RectTransform>(panel).SetLocalScale({2.0f, 2.0f});
        panel.AddChild("Inner").AddComponent<RectTransform>().SetStretch(engine::Insets::All(10));
        auto& badge = canvas.AddChild("Badge").AddComponent<RectTransform>();  // centred pivot
        badge.SetSizeDelta({100, 40});
        // With a centred pivot all four edges move: 100 x 40 shrinks to 50 x 20 around (640, 360),
        // so x = 640 - 25 = 615 and y = 360 - 10 = 350.
        badge.SetLocalScale({0.5f, 0.5f});
    });
    h.Load("T");
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/Panel")), (Rect{100, 100, 800, 400}));
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/Panel/Inner")), (Rect{120, 120, 760, 360}));
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/Badge")), (Rect{615, 350, 50, 20}));
}

TEST(ScrollView, OffsetIsClampedToTheContentOverhang) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& list = engine_test::Box(canvas, "List", {100, 100, 300, 200});
        auto& scroll = list.AddComponent<engine::ScrollView>(engine::ScrollAxis::Vertical);
        auto& content = list.AddChild("Content");
        // Must come before the size is set: the test adds no RectTransform to the content itself,
        // and the lookup on the next line throws when there is none. A sizeDelta.x of 0 then means
        // the full viewport width, 300.
        scroll.SetContent(content);
        engine_test::Get<RectTransform>(content).SetSizeDelta({0, 1000});
        engine_test::Box(content, "Row", {0, 500, 300, 100});
    });
    h.Load("T");
    auto* scroll = &engine_test::Get<engine::ScrollView>(h, "Canvas/List");
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/List/Content")), (Rect{100, 100, 300, 1000}));
    // The limit is content less viewport, 1000 - 200 = 800.
    EXPECT_EQ(scroll->maxOffset(), (Vec2{0, 800}));

    scroll->ScrollBy({50, 300});
    EXPECT_EQ(scroll->contentOffset(), (Vec2{0, 300}));  // the horizontal axis does not scroll
    // A positive offset moves the content up: 100 + 500 - 300 = 300.
    EXPECT_EQ(RectTransform::WorldRectOf(engine_test::At(h, "Canvas/List/Content/Row")), (Rect{100, 300, 300, 100}));
    scroll->ScrollBy({0, 5000});
    EXPECT_EQ(scroll->contentOffset(), (Vec2{0, 800}));
    EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 1}));
    scroll->ScrollBy({0, -9000});
    EXPECT_EQ(scroll->contentOffset(), (Vec2{0, 0}));

    // Content that shrinks pulls the offset back within a frame.
    scroll->SetNormalizedPosition({0, 1});
    engine_test::Get<RectTransform>(h, "Canvas/List/Content").SetSizeDelta({0, 400});
    // The offset is read only after a frame has run; the new limit is 400 - 200 = 200, down from
    // 800.
    h.Step();
    EXPECT_EQ(scroll->contentOffset(), (Vec2{0, 200}));
}

TEST(Canvas, FitsTheReferenceRectIntoAWindow) {
    engine::Canvas landscape(engine::CanvasOrientation::Landscape);
    // The smaller ratio wins: 1920 / 1280 = 1.5 against 1200 / 720 = 1.67. The canvas is then 1080
    // high, and the spare 120 is split into 60 above and 60 below.
    const auto fit = landscape.FitTo({1920, 1200});
    EXPECT_FLOAT_EQ(fit.scale, 1.5f);
    EXPECT_EQ(fit.offset, (Vec2{0, 60}));
    // Undoes the fit, offset first and then scale: 960 / 1.5 = 640 and (660 - 60) / 1.5 = 400.
    EXPECT_EQ(landscape.WindowToCanvas({960, 660}, {1920, 1200}), (Vec2{640, 400}));
    EXPECT_EQ(engine::Canvas(engine::CanvasOrientation::Portrait).orientation(), engine::CanvasOrientation::Portrait);
}

}  // namespace

}  // namespace engine_test
