#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_hit_test.h"
#include "harness/harness.h"
#include "ui_builders.h"

namespace engine_test {

using engine_test::ButtonAt;
using engine_test::NameOf;
using engine_test::Panel;

namespace {

std::string Hit(engine::Engine& e, float x, float y) {
    engine::Button* b = engine::HitTestButton(e, x, y);
    return b ? b->gameObject().name() : "<none>";
}

// Two overlapping buttons, a card whose icon sits on it, a button inside a button, and a popup
// (inactive at first) whose background covers the screen.
class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Register("T", [](engine::Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            ButtonAt(canvas, "Back", {100, 100, 200, 100});
            ButtonAt(canvas, "Front", {150, 120, 200, 100});
            auto& card = ButtonAt(canvas, "Card", {500, 100, 200, 200}).gameObject();
            Panel(card, "Icon", {10, 10, 50, 50});
            ButtonAt(card, "Buy", {100, 150, 100, 50});
            auto& label = engine_test::Box(card, "Label", {0, 0, 200, 200});
            label.AddComponent<engine::Text>("Pizza");
            auto& popup = Panel(canvas, "Popup", {0, 0, 1280, 720});
            ButtonAt(popup, "Ok", {600, 400, 100, 50});
            popup.SetActive(false);
        });
        h.Load("T");
    }
    engine::SceneObject& Find(std::string_view path) { return engine_test::At(h, path); }

    harness::Harness h;
};

TEST_F(HitTest, TopmostWinsAmongSiblingsAndChildren) {
    auto& e = h.engine();
    EXPECT_EQ(Hit(e, 160, 130), "Front");  // overlap: the later sibling
    EXPECT_EQ(Hit(e, 110, 110), "Back");
    EXPECT_EQ(Hit(e, 520, 120), "Card");    // a plain image on a button passes the click up
    EXPECT_EQ(Hit(e, 650, 275), "Buy");     // a button inside a button wins
    EXPECT_EQ(Hit(e, 900, 600), "<none>");  // nothing there
    EXPECT_EQ(Hit(e, 350, 100), "<none>");  // right edges are outside
    EXPECT_EQ(NameOf(engine::Raycast(e, {520, 120}).object), "Icon");
}

TEST_F(HitTest, InactiveDisabledAndNonInteractable) {
    auto& e = h.engine();
    Find("Canvas/Front").SetActive(false);
    EXPECT_EQ(Hit(e, 160, 130), "Back");
    Find("Canvas/Front").SetActive(true);

    // A non-interactable button still catches the click and swallows it.
    engine_test::Get<engine::Button>(h, "Canvas/Front").SetInteractable(false);
    EXPECT_EQ(Hit(e, 160, 130), "<none>");
    EXPECT_EQ(Hit(e, 110, 110), "Back");
    engine_test::Get<engine::Button>(h, "Canvas/Front").SetInteractable(true);

    // With its button and image disabled, Front no longer catches anything.
    engine_test::Get<engine::Button>(h, "Canvas/Front").SetEnabled(false);
    EXPECT_EQ(Hit(e, 160, 130), "<none>");  // its image still blocks
    engine_test::Get<engine::Image>(h, "Canvas/Front").SetEnabled(false);
    EXPECT_EQ(Hit(e, 160, 130), "Back");

    // A disabled button on the icon's parent: the click bubbles past it to nothing.
    engine_test::Get<engine::Button>(h, "Canvas/Card").SetEnabled(false);
    EXPECT_EQ(Hit(e, 520, 120), "<none>");
}

TEST_F(HitTest, PopupBackgroundBlocksWhatIsBehind) {
    auto& e = h.engine();
    Find("Canvas/Popup").SetActive(true);
    EXPECT_EQ(Hit(e, 110, 110), "<none>");
    EXPECT_EQ(Hit(e, 650, 420), "Ok");
    EXPECT_EQ(NameOf(engine::Raycast(e, {110, 110}).object), "Popup");

    engine_test::Get<engine::Image>(h, "Canvas/Popup").SetRaycastTarget(false);
    EXPECT_EQ(Hit(e, 110, 110), "Back");
}

TEST_F(HitTest, CanvasGroupsPassOrFreezeClicks) {
    auto& e = h.engine();
    auto& popup = Find("Canvas/Popup");
    popup.SetActive(true);
    auto& group = popup.AddComponent<engine::CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_EQ(Hit(e, 650, 420), "<none>");
    EXPECT_FALSE(engine_test::Get<engine::Button>(h, "Canvas/Popup/Ok").Click());
    EXPECT_EQ(Hit(e, 110, 110), "<none>");  // still blocks

    group.SetBlocksRaycasts(false);
    EXPECT_EQ(Hit(e, 110, 110), "Back");
    EXPECT_EQ(Hit(e, 650, 420), "<none>");  // Ok is not hit at all: nothing is behind it
}

TEST_F(HitTest, HigherSortOrderCanvasIsOnTop) {
    auto& e = h.engine();
    auto& overlay = e.activeScene()->CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>(engine::CanvasOrientation::Landscape, 10);
    ButtonAt(overlay, "Toast", {100, 100, 50, 50});
    // Created after the first canvas, so a lower order puts it underneath.
    auto& under = e.activeScene()->CreateObject("Under");
    under.AddComponent<engine::Canvas>(engine::CanvasOrientation::Landscape, -1);
    ButtonAt(under, "Floor", {0, 0, 1280, 720});

    EXPECT_EQ(Hit(e, 110, 110), "Toast");
    EXPECT_EQ(Hit(e, 160, 130), "Front");
    EXPECT_EQ(Hit(e, 900, 600), "Floor");
    engine_test::Get<engine::Canvas>(overlay).SetSortOrder(-5);
    EXPECT_EQ(Hit(e, 110, 110), "Back");
}

TEST_F(HitTest, ClickAtRoutesToButtonsAndToggles) {
    auto& e = h.engine();
    int clicks = 0;
    engine_test::Get<engine::Button>(h, "Canvas/Front").onClick().AddListener([&clicks] { ++clicks; });
    auto& toggle = Panel(Find("Canvas"), "Sound", {1000, 100, 80, 40}).AddComponent<engine::Toggle>();
    EXPECT_TRUE(engine::ClickAt(e, 160, 130));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine::ClickAt(e, 1010, 110));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FALSE(engine::ClickAt(e, 900, 600));
}

// A vertical list of ten 100-high rows in a 300 x 200 viewport at (100, 100), over a backdrop button.
class ScrollHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Register("T", [](engine::Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            ButtonAt(canvas, "Backdrop", {0, 0, 1280, 720});
            auto& list = engine_test::Box(canvas, "List", {100, 100, 300, 200});
            auto& scroll = list.AddComponent<engine::ScrollView>();
            auto& content = list.AddChild("Content");
            scroll.SetContent(content);
            engine_test::Get<engine::RectTransform>(content).SetSizeDelta({0, 1000});
            for (int i = 0; i < 10; ++i) ButtonAt(content, "Row" + std::to_string(i), {0, 100.0f * static_cast<float>(i), 300, 100});
        });
        h.Load("T");
    }
    engine::ScrollView& Scroll() { return *&engine_test::Get<engine::ScrollView>(h, "Canvas/List"); }
    harness::Harness h;
};

TEST_F(ScrollHitTest, ClickAfterScrollingHitsTheScrolledRow) {
    auto& e = h.engine();
    EXPECT_EQ(Hit(e, 150, 150), "Row0");
    Scroll().ScrollBy({0, 250});
    EXPECT_EQ(Hit(e, 150, 150), "Row3");  // content-local y 300
    EXPECT_EQ(Hit(e, 150, 120), "Row2");
    Scroll().SetNormalizedPosition({0, 1});
    EXPECT_EQ(Hit(e, 150, 290), "Row9");
}

TEST_F(ScrollHitTest, RowsOutsideTheViewportAreClipped) {
    auto& e = h.engine();
    // Row3 lies at y 400..500, below the viewport: the backdrop takes the click.
    EXPECT_EQ(Hit(e, 150, 450), "Backdrop");
    EXPECT_EQ(Hit(e, 150, 299), "Row1");
    Scroll().ScrollBy({0, 250});
    // Row0 has moved above the viewport.
    EXPECT_EQ(Hit(e, 150, 50), "Backdrop");
}

TEST(HitTestRotation, RotatedElementsAreHitWhereTheyAreDrawn) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        // A 200 x 20 bar centred at (640, 360), turned upright.
        auto& bar = canvas.AddChild("Bar");
        auto& rt = bar.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta({200, 20});
        rt.SetLocalRotationZ(90.0f);
        bar.AddComponent<engine::Image>();
        bar.AddComponent<engine::Button>();
        // A child at the bar's right end turns with it, to the bottom.
        ButtonAt(bar, "Tip", {180, 0, 20, 20});
    });
    h.Load("T");
    auto& e = h.engine();
    EXPECT_EQ(Hit(e, 640, 280), "Bar");
    EXPECT_EQ(Hit(e, 720, 360), "<none>");
    EXPECT_EQ(Hit(e, 640, 450), "Tip");
    EXPECT_EQ(Hit(e, 730, 360), "<none>");
}

}  // namespace

}  // namespace engine_test
