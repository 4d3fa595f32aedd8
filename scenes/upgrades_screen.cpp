/*
 * Builds the upgrades window twice, on the landscape panel and on the portrait one, and appends
 * the handles of its tab buttons and tab panels to the controller's lists. A helper builds one
 * orientation and returns plain pointers in tab order; the public function turns them into
 * handles. Position ties the parts together: the number a tab button sends to the controller is
 * also the index of its button and panel in the four lists, provided those start empty.
 */
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/main_screen_parts.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

// The upgrades screen: its three tabs, handed to the controller.
namespace scenes::main_screen {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

constexpr engine::Color kTabFace = engine::Color::FromBytes(110, 96, 140);
constexpr const char* kEmptyTabText = "Nothing to buy here yet, Boss.";

// One orientation's result: buttons[i] and tabs[i] belong to the same tab, so both must be filled
// in the same order.
struct TabCopy {
    std::vector<engine::SceneObject*> buttons;
    std::vector<engine::SceneObject*> tabs;
};

// Three tab buttons (label at "Name/Name") above the three tab panels the upgrade shops fill.
TabCopy BuildUpgrades(const ScreenCopy& copy, const ScreenName& name, GameManagerHandle manager) {
    const Metrics& m = MetricsOf(copy);
    kit::Popup window = MakeWindow(copy.panel, "Window", name.title, m.window, ShowScreen(manager, screen_number::World));
    const float width = m.window.x - 32.0f;
    engine::SceneObject& row = kit::MakeRow(window.body, "Tabs", {width, 64.0f}, kit::LayoutOptions{12.0f});
    TabCopy out;
    constexpr const char* kTabButtons[] = {"CashTab", "InvestorTab", "DiamondTab"};
    constexpr const char* kTabLabels[] = {"Cash", "Godfathers", "Diamonds"};
    constexpr const char* kTabPanels[] = {"CashUpgrades", "InvestorUpgrades", "DiamondUpgrades"};
    // Three tabs share the row with two gaps of 12, hence the 24: a window 680 wide gives a row of
    // 648 and tabs 208 wide.
    const Vec2 tabSize{(width - 24.0f) / 3.0f, 60.0f};
    for (int32_t i = 0; i < 3; ++i) {
        engine::Image& face = kit::MakePanel(row, kTabButtons[i], tabSize, kTabFace);
        face.SetCornerRadius(8.0f);
        engine::SceneObject& button = face.gameObject();
        // The index is captured by value because the listener runs after the loop variable is
        // gone.
        button.AddComponent<engine::Button>().onClick().AddListener(Call(manager, [i](game::GameManager& g) { g.OnSwitchScreen(i); }));
        engine::SceneObject& holder = kit::MakeStretched(button, "Name");
        engine::Text& label = kit::MakeText(holder, "Name", kTabLabels[i], tabSize, m.font);
        kit::RectOf(label.gameObject()).SetStretch();
        label.SetBold(true);
        out.buttons.push_back(&button);
    }
    const Vec2 tabArea{width, m.window.y - 64.0f - 16.0f - 64.0f - 40.0f};
    engine::SceneObject& area = kit::MakeElement(window.body, "TabArea", tabArea);
    // The panels are stretched over one shared area, so they lie on top of one another.
    for (const char* panel : kTabPanels) {
        engine::SceneObject& tab = kit::MakeStretched(area, panel);
        engine::Text& empty = kit::MakeText(tab, "Empty", kEmptyTabText, m.line, m.font);
        kit::RectOf(empty.gameObject()).Place({0.5f, 0.5f}, {}, m.line);
        out.tabs.push_back(&tab);
    }
    return out;
}

}  // namespace

void BuildUpgradesScreen(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context) {
    const TabCopy tabsLand = BuildUpgrades(frame.landscape, name, context.manager);
    const TabCopy tabsPort = BuildUpgrades(frame.portrait, name, context.manager);
    game::GameManager& gm = context.gm;
    // Both builds yield three tabs, so the landscape count is a valid bound for the portrait
    // vectors too.
    for (size_t i = 0; i < tabsLand.tabs.size(); ++i) {
        gm.UpgradeScreen.push_back(tabsLand.tabs[i]->GetHandle());
        gm.UpgradeScreenPort.push_back(tabsPort.tabs[i]->GetHandle());
        gm.upBtn.push_back(tabsLand.buttons[i]->GetHandle());
        gm.upBtnPort.push_back(tabsPort.buttons[i]->GetHandle());
    }
}

}  // namespace scenes::main_screen
