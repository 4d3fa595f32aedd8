/*
 * Checks where layout groups place and size their children, and when they do so again. Each test
 * builds a scene in a harness, loads it and compares world rects with values worked out by hand.
 * Loading already leaves the children laid out; later changes are picked up by a step, or at once
 * by calling Rebuild. The last test moves a child out of its slot on purpose and uses its return
 * as the sign that a new layout ran.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "harness/harness.h"
#include "ui_builders.h"

namespace engine_test {

using engine::LayoutGroup;
using engine::Rect;
using engine::RectTransform;

namespace {

Rect WorldOf(harness::Harness& h, std::string_view path) { return RectTransform::WorldRectOf(engine_test::At(h, path)); }

// The column starts at (100, 50) and its left and right padding leave x 110 to 390. A is centred
// at 110 + (280 - 100) / 2 = 200, with its top at 50 + 20 = 70. B follows at 70 + 40 + 5 = 115,
// and C at 115 + 60 + 5 = 180.
TEST(LayoutGroup, VerticalStacksWithPaddingSpacingAndAlignment) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& column = engine_test::Box(canvas, "Column", {100, 50, 300, 400});
        auto& layout = column.AddComponent<LayoutGroup>(engine::LayoutKind::Vertical);
        layout.SetPadding({10, 20, 10, 0});
        layout.SetSpacing(5.0f);
        layout.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
        engine_test::Box(column, "A", {0, 0, 100, 40});
        // The position is far off on purpose: the group overwrites it and keeps the size.
        engine_test::Box(column, "B", {999, 999, 200, 60});
        // A stretched child starts from its size inside the group.
        column.AddChild("C").AddComponent<RectTransform>().SetStretch({0, 0, 0, 380});
    });
    h.Load("T");
    EXPECT_EQ(WorldOf(h, "Canvas/Column/A"), (Rect{200, 70, 100, 40}));
    EXPECT_EQ(WorldOf(h, "Canvas/Column/B"), (Rect{150, 115, 200, 60}));
    EXPECT_EQ(WorldOf(h, "Canvas/Column/C"), (Rect{100, 180, 300, 20}));

    // Deactivating a child closes the gap by the next late update, without a MarkDirty.
    engine_test::At(h, "Canvas/Column/A").SetActive(false);
    h.Step();
    EXPECT_EQ(WorldOf(h, "Canvas/Column/B"), (Rect{150, 70, 200, 60}));
}

TEST(LayoutGroup, HorizontalFillsTheCrossAxis) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& row = engine_test::Box(canvas, "Row", {0, 0, 500, 100});
        auto& layout = row.AddComponent<LayoutGroup>(engine::LayoutKind::Horizontal);
        layout.SetPadding(engine::Insets::All(10));
        layout.SetSpacing(20.0f);
        // Fill replaces the children's own height of 10 with the 80 left between the paddings.
        // With no spare height, the Middle alignment has nothing to shift.
        layout.SetCrossAxisSize(engine::CrossAxisSize::Fill);
        layout.SetChildAlignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);
        engine_test::Box(row, "A", {0, 0, 100, 10});
        engine_test::Box(row, "B", {0, 0, 50, 10});
    });
    h.Load("T");
    // Block of 170 right-aligned inside 480 starting at 10: x from 320.
    EXPECT_EQ(WorldOf(h, "Canvas/Row/A"), (Rect{320, 10, 100, 80}));
    // 320 + 100 + 20 = 440, and the right edge at 490 meets the padding.
    EXPECT_EQ(WorldOf(h, "Canvas/Row/B"), (Rect{440, 10, 50, 80}));
}

TEST(LayoutGroup, GridFillsRowsAndSizesScrollContent) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& list = engine_test::Box(canvas, "List", {0, 0, 330, 200});
        auto& scroll = list.AddComponent<engine::ScrollView>();
        auto& content = list.AddChild("Content");
        scroll.SetContent(content);
        auto& grid = content.AddComponent<LayoutGroup>(engine::LayoutKind::Grid);
        grid.SetCellSize({100, 80});
        grid.SetSpacing({10, 20});
        grid.SetPadding({5, 5, 5, 5});
        grid.SetFit(engine::LayoutFit::Height);
        // The 1 x 1 size is a dummy, since the grid gives each child its cell size.
        for (int i = 0; i < 7; ++i) engine_test::Box(content, "Cell" + std::to_string(i), {0, 0, 1, 1});
    });
    h.Load("T");
    // 320 inner width fits three 100-wide cells with 10 between.
    EXPECT_EQ(WorldOf(h, "Canvas/List/Content/Cell0"), (Rect{5, 5, 100, 80}));
    EXPECT_EQ(WorldOf(h, "Canvas/List/Content/Cell2"), (Rect{225, 5, 100, 80}));
    // The fourth cell wraps to the second row: 5 + 80 + 20 = 105.
    EXPECT_EQ(WorldOf(h, "Canvas/List/Content/Cell3"), (Rect{5, 105, 100, 80}));
    EXPECT_EQ(WorldOf(h, "Canvas/List/Content/Cell6"), (Rect{5, 205, 100, 80}));
    // Three rows: 5 + 3 * 80 + 2 * 20 + 5.
    EXPECT_EQ(WorldOf(h, "Canvas/List/Content"), (Rect{0, 0, 330, 290}));
    // The fitted height is what makes the list scrollable: 290 of content in a 200 high viewport
    // leaves 90.
    EXPECT_EQ(engine_test::Get<engine::ScrollView>(h, "Canvas/List").maxOffset(), (engine::Vec2{0, 90}));

    auto* grid = &engine_test::Get<LayoutGroup>(h, "Canvas/List/Content");
    grid->SetColumns(2);
    // Applies the new column count without a step. Seven cells in two columns need four rows, so
    // Cell6 starts at 5 + 3 * 100 = 305 and the content grows to 5 + 4 * 80 + 3 * 20 + 5 = 390.
    grid->Rebuild();
    EXPECT_EQ(WorldOf(h, "Canvas/List/Content/Cell6"), (Rect{5, 305, 100, 80}));
    EXPECT_EQ(WorldOf(h, "Canvas/List/Content").h, 390.0f);
}

TEST(LayoutGroup, NestedSelfSizingGroupsAreMeasuredFirst) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& outer = engine_test::Box(canvas, "Outer", {0, 0, 400, 600});
        outer.AddComponent<LayoutGroup>(engine::LayoutKind::Vertical);
        // The height of 10 is stale by design. Section grows to 30 + 30 = 60, and if Outer placed
        // its children before that, Footer would land at y 10.
        auto& section = engine_test::Box(outer, "Section", {0, 0, 400, 10});
        auto& inner = section.AddComponent<LayoutGroup>(engine::LayoutKind::Vertical);
        inner.SetFit(engine::LayoutFit::Height);
        engine_test::Box(section, "Line1", {0, 0, 400, 30});
        engine_test::Box(section, "Line2", {0, 0, 400, 30});
        engine_test::Box(outer, "Footer", {0, 0, 400, 50});
    });
    h.Load("T");
    EXPECT_EQ(WorldOf(h, "Canvas/Outer/Section").h, 60.0f);
    EXPECT_EQ(WorldOf(h, "Canvas/Outer/Footer").y, 60.0f);
}

TEST(LayoutGroup, LaysOutAgainOnlyWhenItsChildrenOrItsOwnRectChange) {
    // B is knocked out of place after the first layout; it is put back only if the group lays out again.
    const Rect knocked{999, 999, 100, 60};
    struct Case {
        const char* name;
        std::function<void(harness::Harness&)> change;
        Rect b;
    };
    // Rows expecting the knocked rect change nothing the group depends on: a child's position, an
    // unchanged size, or anything below its children. The other rows expect B back in its slot,
    // which may be the old one at y 40, as when C is activated behind it.
    const Case cases[] = {
        {"nothing changes", [](harness::Harness&) {}, knocked},
        {"a child moves",
         [](harness::Harness& h) {
             engine_test::Get<RectTransform>(h, "Canvas/Column/A").SetAnchoredPosition({5, 5});
         },
         knocked},
        {"a child is set to the size it has",
         [](harness::Harness& h) {
             engine_test::Get<RectTransform>(h, "Canvas/Column/A").SetSizeDelta({100, 40});
         },
         knocked},
        {"a grandchild is resized",
         [](harness::Harness& h) {
             engine_test::Get<RectTransform>(h, "Canvas/Column/A/Inner").SetSizeDelta({7, 7});
         },
         knocked},
        {"a grandchild is deactivated", [](harness::Harness& h) { engine_test::At(h, "Canvas/Column/A/Inner").SetActive(false); }, knocked},
        {"a child is activated", [](harness::Harness& h) { engine_test::At(h, "Canvas/Column/C").SetActive(true); }, {0, 40, 100, 60}},
        {"a child is resized",
         [](harness::Harness& h) {
             engine_test::Get<RectTransform>(h, "Canvas/Column/A").SetSizeDelta({100, 50});
         },
         {0, 50, 100, 60}},
        {"a child is deactivated", [](harness::Harness& h) { engine_test::At(h, "Canvas/Column/A").SetActive(false); }, {0, 0, 100, 60}},
        {"a child is destroyed", [](harness::Harness& h) { engine_test::At(h, "Canvas/Column/A").Destroy(); }, {0, 0, 100, 60}},
        {"a child is added",
         [](harness::Harness& h) {
             engine_test::Box(engine_test::At(h, "Canvas/Column"), "D", {0, 0, 100, 10});
         },
         {0, 40, 100, 60}},
        {"a child is sent last", [](harness::Harness& h) { engine_test::At(h, "Canvas/Column/A").SetAsLastSibling(); }, {0, 0, 100, 60}},
        {"the group is resized",
         [](harness::Harness& h) {
             // B's slot does not depend on the column's height, so its return to y 40 shows just
             // that a layout ran.
             engine_test::Get<RectTransform>(h, "Canvas/Column").SetSizeDelta({300, 500});
         },
         {0, 40, 100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each row keeps one row's change out of the next.
        harness::Harness h;
        h.Register("T", [](engine::Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& column = engine_test::Box(canvas, "Column", {0, 0, 300, 400});
            column.AddComponent<LayoutGroup>(engine::LayoutKind::Vertical);
            engine_test::Box(engine_test::Box(column, "A", {0, 0, 100, 40}), "Inner", {0, 0, 10, 10});
            engine_test::Box(column, "B", {0, 0, 100, 60});
            engine_test::Box(column, "C", {0, 0, 100, 30}).SetActive(false);
        });
        h.Load("T");
        ASSERT_EQ(WorldOf(h, "Canvas/Column/B"), (Rect{0, 40, 100, 60}));
        // The column sits at the canvas origin, so this anchored position is also B's world
        // position. The step and check that follow prove that moving B does not itself cause a
        // layout; without them a later return could not be credited to the row's change.
        engine_test::Get<RectTransform>(h, "Canvas/Column/B").SetAnchoredPosition({knocked.x, knocked.y});
        h.Step();
        ASSERT_EQ(WorldOf(h, "Canvas/Column/B"), knocked) << "laid out again with nothing changed";
        c.change(h);
        h.Step();
        EXPECT_EQ(WorldOf(h, "Canvas/Column/B"), c.b);
    }
}

}  // namespace

}  // namespace engine_test
