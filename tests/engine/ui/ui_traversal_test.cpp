/*
 * Checks what a UI traversal reports for each element: its place in the draw order, its combined
 * alpha, its rect after scrolling, its clip and its depth. One scene mixes two drawn canvases,
 * nested groups, a scroll view and inactive objects, and a single visit collects everything that
 * the expectations read.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_traversal.h"
#include "harness/harness.h"
#include "ui_builders.h"

namespace engine_test {

using engine::Rect;
using engine::UiElement;

namespace {

TEST(UiTraversal, VisitsActiveElementsInDrawOrderWithAlphaAndClip) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        // Drawn last despite coming first: the higher sort order.
        auto& hud = s.CreateObject("Hud");
        hud.AddComponent<engine::Canvas>(engine::CanvasOrientation::Landscape, 1);
        engine_test::Panel(hud, "Coins", {0, 0, 100, 30});

        auto& ui = s.CreateObject("UI");
        auto& main = ui.AddChild("Main");
        main.AddComponent<engine::Canvas>();
        auto& panel = engine_test::Panel(main, "Panel", {0, 0, 600, 600});
        panel.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
        auto& list = engine_test::Box(panel, "List", {100, 100, 200, 200});
        auto& scroll = list.AddComponent<engine::ScrollView>();
        auto& content = list.AddChild("Content");
        scroll.SetContent(content);
        engine_test::Get<engine::RectTransform>(content).SetSizeDelta({0, 400});
        auto& row = engine_test::Panel(content, "Row", {0, 0, 200, 50});
        row.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
        engine_test::Panel(main, "Hidden", {0, 0, 10, 10}).SetActive(false);
        engine_test::Panel(main, "Footer", {0, 650, 1280, 70});

        auto& portrait = ui.AddChild("MainPortrait");
        portrait.AddComponent<engine::Canvas>(engine::CanvasOrientation::Portrait);
        portrait.SetActive(false);
    });
    h.Load("T");
    // Scrolls before the visit, so the reported rects must already include the offset.
    engine_test::Get<engine::ScrollView>(h, "UI/Main/Panel/List").ScrollBy({0, 20});

    std::vector<std::string> order;
    // Keyed by bare name, so names must stay unique among the visited objects or a later one
    // overwrites an earlier one.
    std::map<std::string, UiElement> seen;
    engine::UiTraversal::Visit(h.engine(), [&](const UiElement& e) {
        order.push_back(e.object->name());
        seen[e.object->name()] = e;
    });
    // List and Content appear without an Image. UI is absent, as it has no canvas on or above it,
    // and so are the inactive Hidden and MainPortrait.
    EXPECT_EQ(order, (std::vector<std::string>{"Main", "Panel", "List", "Content", "Row", "Footer", "Hud", "Coins"}));
    EXPECT_FLOAT_EQ(seen["Panel"].alpha, 0.5f);
    // Group alphas multiply down the tree: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(seen["Row"].alpha, 0.25f);
    EXPECT_FLOAT_EQ(seen["Footer"].alpha, 1.0f);
    // The row moves up from 100 to 100 - 20 = 80, while its clip stays at the viewport's rect.
    EXPECT_EQ(seen["Row"].rect, (Rect{100, 80, 200, 50}));
    EXPECT_EQ(seen["Row"].clip, (Rect{100, 100, 200, 200}));
    // Counted from the canvas: Main 0, Panel 1, List 2, Content 3, Row 4.
    EXPECT_EQ(seen["Row"].depth, 4);
    // The viewport itself is not clipped by its own rect.
    EXPECT_GT(seen["List"].clip.w, 10000.0f);
    EXPECT_EQ(seen["Main"].canvas, &engine_test::Get<engine::Canvas>(h, "UI/Main"));
}

}  // namespace

}  // namespace engine_test
