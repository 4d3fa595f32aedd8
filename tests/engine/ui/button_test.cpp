/*
 * Checks when a button or toggle accepts a click and what its listeners then hear. The button
 * tests share a fixture that builds one small scene, points at its button and counts clicks
 * through a listener, while the toggle test builds its own scene. A scene is registered as a
 * builder and loaded before its components are looked up. Clicks call the component directly, so
 * no screen position is involved.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "harness/harness.h"
#include "ui_builders.h"

namespace engine_test {

namespace {

// GoogleTest makes a new fixture object for each test, so the scene, the listener and the count
// start fresh.
class ButtonClick : public ::testing::Test {
public:
    void SetUp() override {
        h.Register("T", [](engine::Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& panel = engine_test::Box(canvas, "Panel", {0, 0, 400, 400});
            engine_test::ButtonAt(panel, "Buy", {10, 10, 100, 40});
        });
        h.Load("T");
        button = &engine_test::Get<engine::Button>(h, "Canvas/Panel/Buy");
        button->onClick().AddListener([this] { ++clicks; });
    }
    harness::Harness h;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonClick, RunsListenersOnlyWhenActiveEnabledAndInteractable) {
    struct Case {
        const char* name;
        std::function<void(ButtonClick&)> block;
        std::function<void(ButtonClick&)> unblock;
    };
    // The rows share one button, so each unblock must fully undo its block or the next row starts
    // blocked. The last row leaves its CanvasGroup on the panel and disables it, which shows that
    // a disabled group no longer blocks.
    const Case cases[] = {
        {"parent inactive", [](ButtonClick& t) { engine_test::At(t.h, "Canvas/Panel").SetActive(false); },
         [](ButtonClick& t) { engine_test::At(t.h, "Canvas/Panel").SetActive(true); }},
        {"component disabled", [](ButtonClick& t) { t.button->SetEnabled(false); }, [](ButtonClick& t) { t.button->SetEnabled(true); }},
        {"not interactable", [](ButtonClick& t) { t.button->SetInteractable(false); },
         [](ButtonClick& t) { t.button->SetInteractable(true); }},
        {"group not interactable",
         [](ButtonClick& t) { engine_test::At(t.h, "Canvas/Panel").AddComponent<engine::CanvasGroup>().SetInteractable(false); },
         [](ButtonClick& t) { engine_test::Get<engine::CanvasGroup>(t.h, "Canvas/Panel").SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        clicks = 0;
        c.block(*this);
        EXPECT_FALSE(button->Click()) << c.name;
        EXPECT_EQ(clicks, 0) << c.name;
        c.unblock(*this);
        EXPECT_TRUE(button->Click()) << c.name;
        EXPECT_EQ(clicks, 1) << c.name;
    }
}

TEST_F(ButtonClick, ListenersRemovedDuringAClickAreSkipped) {
    std::vector<std::string> heard;
    // Declared ahead of the first listener, which captures it by reference: the id is known only
    // after the second listener is added, yet the first reads it during the click.
    engine::UiEvent<>::ListenerId second = 0;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([&] {
        heard.push_back("first");
        button->onClick().RemoveListener(second);
        button->onClick().AddListener([&] { heard.push_back("late"); });
    });
    second = button->onClick().AddListener([&] { heard.push_back("second"); });
    EXPECT_TRUE(button->Click());
    // The second listener is removed before its turn, and "late" is added too late for the click
    // in progress.
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    heard.clear();
    button->onClick().RemoveAllListeners();
    EXPECT_TRUE(button->Click());  // clicking with no listeners is still a click
    EXPECT_TRUE(heard.empty());
}

TEST_F(ButtonClick, TintFollowsInteractable) {
    EXPECT_EQ(button->targetGraphic(), button->gameObject().GetComponent<engine::Image>());
    EXPECT_EQ(button->CurrentTint(), engine::Color::White());
    button->SetInteractable(false);
    // No step runs after SetInteractable, so the tint has to be right at once.
    EXPECT_EQ(button->CurrentTint(), button->disabledColor());
}

TEST(Toggle, ClickFlipsAndSetIsOnNotifiesOnlyRealChanges) {
    harness::Harness h;
    h.Register("T", [](engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& box = engine_test::Panel(canvas, "Music", {0, 0, 80, 40});
        auto& check = engine_test::Panel(box, "Check", {5, 5, 30, 30});
        box.AddComponent<engine::Toggle>(true).SetGraphic(check);
    });
    h.Load("T");
    auto* toggle = &engine_test::Get<engine::Toggle>(h, "Canvas/Music");
    std::vector<bool> heard;
    toggle->onValueChanged().AddListener([&heard](bool on) { heard.push_back(on); });

    EXPECT_TRUE(h.Active("Canvas/Music/Check"));
    EXPECT_TRUE(toggle->Click());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(h.Active("Canvas/Music/Check"));
    toggle->SetIsOn(false);
    toggle->SetIsOn(true, engine::ToggleNotify::Silent);
    EXPECT_TRUE(h.Active("Canvas/Music/Check"));
    toggle->SetInteractable(false);
    EXPECT_FALSE(toggle->Click());
    EXPECT_TRUE(toggle->isOn());
    // The click from true to false is the one entry. SetIsOn(false) repeats the current value, the
    // silent set shows the graphic again without telling listeners, and the last click is refused.
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

}  // namespace

}  // namespace engine_test
