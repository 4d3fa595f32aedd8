/*
 * Builds a small scene with the kit's builders, then checks through the harness, by object path,
 * that the popup closes and the row lays out its children.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "harness/harness.h"
#include "scenes/ui_kit/fill_bar.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes_test {

namespace {

namespace kit = scenes::ui_kit;

TEST(UiKit, APopupClosesWithItsButtonAndARowPlacesItsChildrenSideBySide) {
    harness::Harness h;
    h.Register("S", [](engine::Scene& s) {
        auto& canvas = kit::MakeCanvas(s, "Canvas", engine::CanvasOrientation::Landscape);
        auto& row = kit::MakeRow(canvas, "Row", {600.0f, 100.0f}, kit::LayoutOptions{10.0f});
        kit::MakeText(row, "A", "a", {100.0f, 50.0f});
        kit::MakeText(row, "B", "b", {100.0f, 50.0f});
        kit::Popup popup = kit::MakePopup(canvas, "Popup", "Hello", {500.0f, 300.0f}, kit::PopupStart::Shown);
        kit::MakeFillBar(popup.body, "Bar", {300.0f, 20.0f}, 0.25f);
    });
    h.Load("S");
    h.Step();
    EXPECT_EQ(h.Text("Canvas/Popup/Window/Title"), "Hello");
    EXPECT_EQ(h.Text("Canvas/Popup/Window/Close/Text"), "X");
    // The path shows where the builders put things: a bar made under popup.body ends up below
    // Window/Body, with its fill nested inside the background.
    ASSERT_NE(h.Find("Canvas/Popup/Window/Body/Bar/Bg/Fill"), nullptr);
    EXPECT_TRUE(h.Active("Canvas/Popup"));
    ASSERT_TRUE(h.Click("Canvas/Popup/Window/Close"));
    EXPECT_FALSE(h.Active("Canvas/Popup"));

    const engine::Rect a = engine::RectTransform::WorldRectOf(*h.Find("Canvas/Row/A"));
    const engine::Rect b = engine::RectTransform::WorldRectOf(*h.Find("Canvas/Row/B"));
    // The distance between left edges is A's width plus the row's spacing: 100 + 10 = 110. A
    // change to either number above must be carried over here.
    EXPECT_FLOAT_EQ(b.x - a.x, 110.0f);
    EXPECT_FLOAT_EQ(a.y, b.y);
}

}  // namespace

}  // namespace scenes_test
