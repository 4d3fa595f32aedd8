#include "scenes/main_screen.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/net/table_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/game_manager.h"
#include "game/economy/money_manager.h"
#include "game/economy/stats_object_script.h"
#include "game/economy/time_manager.h"
#include "game/economy/wealth_titles.h"
#include "game/services/ad_manager_script.h"
#include "game/services/iap_script.h"
#include "scenes/data_folder.h"
#include "scenes/screen_frame.h"
#include "scenes/store_products.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using GameManagerHandle = engine::Handle<game::GameManager>;

// Above the cards: the bars; then the screens; the offline offer over any screen; the popups
// over everything but the loading overlay.
constexpr int kBarSortOrder = 10;
constexpr int kScreenSortOrder = 20;
constexpr int kOfflineSortOrder = 30;
constexpr int kPopupSortOrder = 40;

constexpr engine::Color kDotColour = engine::Color::FromBytes(230, 40, 40);
constexpr engine::Color kPulseColour = engine::Color::FromBytes(0, 255, 0);
constexpr engine::Color kTabFace = engine::Color::FromBytes(110, 96, 140);
constexpr engine::Color kEntryFace = engine::Color::FromBytes(64, 54, 84);
constexpr const char* kReservedText = "Coming soon, Boss.";
constexpr size_t kSpecialOfferProduct = 6;  // the store's consumable table
constexpr const char* kEmptyTabText = "Nothing to buy here yet, Boss.";

// ---- Pieces -------------------------------------------------------------------------------

std::function<void()> Call(GameManagerHandle manager, std::function<void(game::GameManager&)> action) {
    return [manager, action = std::move(action)] {
        if (game::GameManager* m = manager.Get()) action(*m);
    };
}

std::function<void()> ShowScreen(GameManagerHandle manager, int32_t number) {
    return Call(manager, [number](game::GameManager& m) { m.OnShowScreen(number); });
}

engine::SceneObject& Placed(engine::SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    kit::RectOf(object).Place(anchor, position, size);
    return object;
}

// A badge dot in the top-right corner of its entry; clicks pass through to the entry.
engine::SceneObject& MakeDot(engine::SceneObject& entry, const std::string& name, engine::Color colour, float size) {
    engine::SceneObject& dot = Placed(entry.AddChild(name), {1.0f, 0.0f}, {-4.0f, 4.0f}, {size, size});
    auto& image = dot.AddComponent<engine::Image>(colour, "circle");
    image.SetRaycastTarget(false);
    return dot;
}

// A menu entry: a button with its icon and its label side by side.
engine::SceneObject& MakeEntry(engine::SceneObject& parent, const std::string& name, const std::string& icon,
                               const std::string& label, Vec2 size, float font, std::function<void()> onClick,
                               engine::LayoutKind kind = engine::LayoutKind::Horizontal) {
    engine::Image& face = kit::MakePanel(parent, name, size, kEntryFace);
    face.SetCornerRadius(10.0f);
    engine::SceneObject& entry = face.gameObject();
    entry.AddComponent<engine::Button>().onClick().AddListener(std::move(onClick));
    engine::SceneObject& content = kit::MakeStretched(entry, "Content", engine::Insets::All(6.0f));
    auto& group = content.AddComponent<engine::LayoutGroup>(kind);
    group.SetSpacing(kind == engine::LayoutKind::Horizontal ? 12.0f : 2.0f);
    group.SetChildAlignment(kind == engine::LayoutKind::Horizontal ? engine::HorizontalAlignment::Left
                                                                   : engine::HorizontalAlignment::Center,
                            engine::VerticalAlignment::Middle);
    const bool stacked = kind == engine::LayoutKind::Vertical;
    const float iconSize = stacked ? size.y * 0.5f : size.y - 12.0f;
    kit::MakeText(content, "Icon", icon, {iconSize, iconSize}, stacked ? font * 1.5f : font * 1.2f);
    const Vec2 labelSize = stacked ? Vec2{size.x - 12.0f, size.y * 0.3f} : Vec2{size.x - iconSize - 36.0f, size.y - 12.0f};
    engine::Text& text = kit::MakeText(content, "Label", label, labelSize, font);
    text.SetAlignment(stacked ? engine::HorizontalAlignment::Center : engine::HorizontalAlignment::Left,
                      engine::VerticalAlignment::Middle);
    text.SetBestFit(true);
    return entry;
}

// A screen's window: a titled popup filling the panel whose close button returns to the world.
kit::Popup MakeWindow(engine::SceneObject& panel, const std::string& name, const std::string& title, Vec2 size,
                      std::function<void()> onClose) {
    kit::Popup window = kit::MakePopup(panel, name, title, size, kit::PopupStart::Shown);
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(std::move(onClose));
    return window;
}

engine::Text& BodyText(engine::SceneObject& body, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& label = kit::MakeText(body, name, text, size, font);
    label.SetBestFit(true);
    return label;
}

struct Metrics {
    Vec2 window;
    Vec2 popup;  // the offline offer and its doubled claim
    Vec2 line;
    float font;
    float bigFont;
    Vec2 button;
};
constexpr Metrics kLandscape{{980.0f, 600.0f}, {900.0f, 480.0f}, {820.0f, 48.0f}, 26.0f, 48.0f, {240.0f, 72.0f}};
constexpr Metrics kPortrait{{680.0f, 900.0f}, {680.0f, 680.0f}, {620.0f, 56.0f}, 28.0f, 52.0f, {280.0f, 84.0f}};

const Metrics& MetricsOf(const ScreenCopy& copy) { return copy.portrait ? kPortrait : kLandscape; }

// The screens, by number, and the objects that hold them. Those whose feature builds them
// are placed when they exist; every other one is built here.
struct ScreenName {
    int32_t number;
    const char* root;
    const char* panel;
    const char* title;
};
constexpr ScreenName kScreens[] = {
    {1, "ManagersScreen", "ManagersPanel", "Managers"},
    {2, "OfflineScreen", "OfflinePanel", "Welcome back, Boss!"},
    {3, "UpgradesScreen", "UpgradesPanel", "Upgrades"},
    {4, "StatsScreen", "StatsPanel", "Stats"},
    {5, "EmpireScreen", "EmpirePanel", "Empire"},
    {6, "SettingsScreen", "SettingsPanel", "Settings"},
    {7, "InvestorsScreen", "InvestorsPanel", "Godfathers"},
    // The boost popup holds both variants: the watch button, or with no video left today the
    // continue button.
    {8, "BoostPopup", "BoostPanel", "Profit Boost"},
    {9, "BoostPopup", "BoostPanel", "Profit Boost"},
    {10, "SpinScreen", "SpinPanel", "Spin Wheel"},
    {11, "ExplorationScreen", "ExplorationPanel", "Explorations"},
    {12, "EventsScreen", "EventsPanel", "Events"},
    {13, "RewardsScreen", "RewardsPanel", "Rewards"},
    {14, "ShopScreen", "ShopPanel", "Shop"},
    // 15 opens the shop from a "get more" button.
    {16, "GalleryScreen", "GalleryPanel", "Milestones"},
};
constexpr int32_t kScreenCount = 17;

struct Built {
    engine::SceneObject* landscape = nullptr;
    engine::SceneObject* portrait = nullptr;
};

// ---- The bars and the menu ---------------------------------------------------------------

struct MenuItem {
    const char* name;
    const char* icon;
    const char* label;
    int32_t screen;
    int dot;  // -1: none
};
constexpr MenuItem kManagersItem{"Managers", "\U0001F454", "Managers", 1, 1};
constexpr MenuItem kUpgradesItem{"Upgrades", "\U0001F4C8", "Upgrades", 3, 0};
constexpr MenuItem kInvestorsItem{"Godfathers", "\U0001F3A9", "Godfathers", 7, 2};
constexpr MenuItem kBoostItem{"Boost", "\U0001F680", "Boost", 8, -1};
constexpr MenuItem kStatsItem{"Stats", "\U0001F4CA", "Stats", 4, 5};
constexpr MenuItem kGalleryItem{"Milestones", "\U0001F3C6", "Milestones", 16, -1};
constexpr MenuItem kEmpireItem{"Empire", "\U0001F306", "Empire", 5, 4};
constexpr MenuItem kShopItem{"Shop", "\U0001F6D2", "Shop", 14, 3};
constexpr MenuItem kSettingsItem{"Settings", "\U0001F527", "Settings", 6, -1};
constexpr size_t kDots = 6;

struct BarCopy {
    engine::SceneObject* worldView = nullptr;
    engine::SceneObject* menu = nullptr;
    engine::SceneObject* menuDot = nullptr;
    engine::SceneObject* multiplier = nullptr;
    std::vector<engine::SceneObject*> dots = std::vector<engine::SceneObject*>(kDots, nullptr);
};

void AddItem(engine::SceneObject& parent, const MenuItem& item, Vec2 size, float font, GameManagerHandle manager,
             BarCopy& copy, engine::LayoutKind kind = engine::LayoutKind::Horizontal) {
    engine::SceneObject& entry =
        MakeEntry(parent, item.name, item.icon, item.label, size, font, ShowScreen(manager, item.screen), kind);
    if (item.dot >= 0) copy.dots[static_cast<size_t>(item.dot)] = &MakeDot(entry, "Dot", kDotColour, 22.0f);
}

engine::SceneObject& MakeMultiplierButton(engine::SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                          float font, GameManagerHandle manager) {
    kit::LabelledButton button = kit::MakeLabelledButton(parent, name, "x1", size);
    button.label.SetFontSize(font);
    button.button.onClick().AddListener(Call(manager, [](game::GameManager& m) { m.OnChangeMultiplier(); }));
    return Placed(button.object, {0.0f, 0.0f}, position, size);
}

// The dim behind an open menu closes it when tapped.
void MakeMenuBackdrop(engine::SceneObject& menu, GameManagerHandle manager) {
    engine::Image& dim = kit::MakeBackdrop(menu, "Backdrop", kit::palette::Dim);
    dim.gameObject().AddComponent<engine::Button>().onClick().AddListener(
        Call(manager, [](game::GameManager& m) { m.OnCloseMenu(); }));
}

engine::SceneObject& MakeMenuHeader(engine::SceneObject& parent, float width, float font, GameManagerHandle manager) {
    engine::SceneObject& header = kit::MakeRow(parent, "Header", {width, 56.0f},
                                               kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Left,
                                                                  engine::VerticalAlignment::Middle});
    engine::Text& title = kit::MakeText(header, "Title", "Menu", {width - 64.0f, 52.0f}, font * 1.2f);
    title.SetBold(true);
    kit::LabelledButton close = kit::MakeLabelledButton(header, "Close", "X", {52.0f, 52.0f});
    close.button.SetCancels(true);
    close.button.onClick().AddListener(Call(manager, [](game::GameManager& m) { m.OnCloseMenu(); }));
    return header;
}

// Landscape: the menu button left of the amounts and the buy-mode button right of them; the
// menu is a bar down the left side with every entry.
BarCopy BuildLandscapeBar(engine::SceneObject& canvas, GameManagerHandle manager) {
    BarCopy copy;
    engine::SceneObject& view = kit::MakeStretched(canvas, "WorldView");
    copy.worldView = &view;

    kit::LabelledButton menuButton = kit::MakeLabelledButton(view, "MenuBtn", "\u2630", {84.0f, 64.0f});
    menuButton.label.SetFontSize(38.0f);
    menuButton.button.onClick().AddListener(Call(manager, [](game::GameManager& m) { m.OnShowMenu(); }));
    Placed(menuButton.object, {0.0f, 0.0f}, {16.0f, 16.0f}, {84.0f, 64.0f});
    copy.menuDot = &MakeDot(menuButton.object, "MenuDot", kPulseColour, 24.0f);
    // The slots right of the menu button hold the launchers of other screens (the boost).
    constexpr Vec2 kMultiplierSize{100.0f, 64.0f};
    copy.multiplier = &MakeMultiplierButton(view, "MultiplierBtn", {1280.0f - 16.0f - kMultiplierSize.x, 16.0f}, kMultiplierSize,
                                            28.0f, manager);

    engine::SceneObject& menu = kit::MakeStretched(view, "Menu");
    MakeMenuBackdrop(menu, manager);
    constexpr Vec2 kBar{300.0f, 720.0f};
    engine::Image& barFace = kit::MakePanel(menu, "Bar", kBar, kit::palette::Panel);
    Placed(barFace.gameObject(), {0.0f, 0.0f}, {}, kBar);
    engine::SceneObject& column = kit::MakeStretchedColumn(barFace.gameObject(), "Entries", engine::Insets::All(12.0f),
                                                           kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Center,
                                                                              engine::VerticalAlignment::Top});
    MakeMenuHeader(column, kBar.x - 24.0f, 24.0f, manager);
    const Vec2 entry{kBar.x - 24.0f, 62.0f};
    for (const MenuItem* item : {&kManagersItem, &kUpgradesItem, &kInvestorsItem, &kBoostItem, &kStatsItem, &kGalleryItem,
                                 &kEmpireItem, &kShopItem, &kSettingsItem}) {
        AddItem(column, *item, entry, 24.0f, manager, copy);
    }
    copy.menu = &menu;
    return copy;
}

// Portrait: a bottom bar with the entries used most and the menu button; the menu opens a
// panel of the others above it. The buy-mode button sits under the amounts.
BarCopy BuildPortraitBar(engine::SceneObject& canvas, GameManagerHandle manager) {
    BarCopy copy;
    engine::SceneObject& view = kit::MakeStretched(canvas, "WorldViewPort");
    copy.worldView = &view;
    copy.multiplier = &MakeMultiplierButton(view, "MultiplierBtnPort", {232.0f, 194.0f}, {124.0f, 48.0f}, 26.0f, manager);

    // The menu goes before the bar, so the bar stays on top of its dim and keeps working.
    engine::SceneObject& menu = kit::MakeStretched(view, "MenuPort");
    MakeMenuBackdrop(menu, manager);
    constexpr Vec2 kPanel{420.0f, 500.0f};
    engine::Image& panelFace = kit::MakePanel(menu, "Panel", kPanel, kit::palette::Panel);
    Placed(panelFace.gameObject(), {1.0f, 1.0f}, {-12.0f, -136.0f}, kPanel);
    engine::SceneObject& column = kit::MakeStretchedColumn(panelFace.gameObject(), "Entries", engine::Insets::All(12.0f),
                                                           kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Center,
                                                                              engine::VerticalAlignment::Top});
    MakeMenuHeader(column, kPanel.x - 24.0f, 28.0f, manager);
    for (const MenuItem* item : {&kStatsItem, &kGalleryItem, &kEmpireItem, &kShopItem, &kSettingsItem}) {
        AddItem(column, *item, {kPanel.x - 24.0f, 72.0f}, 28.0f, manager, copy);
    }
    copy.menu = &menu;

    constexpr Vec2 kBar{720.0f, kit::kPortraitBottomBarHeight};
    engine::Image& barFace = kit::MakePanel(view, "BottomBar", kBar, kit::palette::Panel);
    Placed(barFace.gameObject(), {0.5f, 1.0f}, {}, kBar);
    engine::SceneObject& row = kit::MakeStretched(barFace.gameObject(), "Entries", engine::Insets::All(10.0f));
    auto& group = row.AddComponent<engine::LayoutGroup>(engine::LayoutKind::Horizontal);
    group.SetSpacing(8.0f);
    group.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    const Vec2 entry{133.0f, 104.0f};
    for (const MenuItem* item : {&kManagersItem, &kUpgradesItem, &kInvestorsItem, &kBoostItem}) {
        AddItem(row, *item, entry, 22.0f, manager, copy, engine::LayoutKind::Vertical);
    }
    engine::SceneObject& menuButton =
        MakeEntry(row, "MenuBtnPort", "\u2630", "Menu", entry, 22.0f,
                  Call(manager, [](game::GameManager& m) { m.OnShowMenu(); }), engine::LayoutKind::Vertical);
    copy.menuDot = &MakeDot(menuButton, "MenuDot", kPulseColour, 24.0f);
    return copy;
}

// ---- Screens built here ------------------------------------------------------------------

void BuildReserved(const ScreenCopy& copy, const ScreenName& name, GameManagerHandle manager) {
    const Metrics& m = MetricsOf(copy);
    kit::Popup window = MakeWindow(copy.panel, "Window", name.title, m.window, ShowScreen(manager, 0));
    BodyText(window.body, "Text", kReservedText, m.line, m.font);
}

// The offline offer: "TimeText", "MoneyEarn", "DoubleEarnText" and the watch button under
// "OfflineEarningSmallBg" (landscape, "WatchBtn") or "OfflineEarningBigBg" (portrait, "WatchAdBtn").
void BuildOffline(const ScreenCopy& copy, const ScreenName& name, GameManagerHandle manager,
                  const engine::Handle<engine::SceneObject>& adManager) {
    const Metrics& m = MetricsOf(copy);
    const std::string background = copy.portrait ? "OfflineEarningBigBg" : "OfflineEarningSmallBg";
    kit::Popup window = kit::MakePopup(copy.panel, background, name.title, m.popup, kit::PopupStart::Shown);
    // Only collecting or the video ends the offer.
    window.close.object.SetActive(false);
    BodyText(window.body, "TimeText", "", m.line, m.font);
    engine::Text& money = BodyText(window.body, "MoneyEarn", "", {m.line.x, m.bigFont * 1.6f}, m.bigFont);
    money.SetBold(true);
    money.SetColor(kit::palette::Accent);
    BodyText(window.body, "DoubleEarnText", "", m.line, m.font * 0.9f);

    engine::SceneObject& buttons =
        kit::MakeRow(window.body, "Buttons", {m.line.x, m.button.y + 16.0f}, kit::LayoutOptions{32.0f});
    kit::LabelledButton watch = kit::MakeLabelledButton(buttons, copy.portrait ? "WatchAdBtn" : "WatchBtn", "Watch", m.button);
    watch.button.onClick().AddListener([adManager] {
        engine::SceneObject* object = adManager.Get();
        if (auto* ads = object ? object->GetComponent<game::AdManagerScript>() : nullptr) ads->OnWatchAd("offline");
    });
    kit::LabelledButton collect = kit::MakeLabelledButton(buttons, "CollectBtn", "Collect", m.button, kit::palette::BarFill);
    collect.button.onClick().AddListener(Call(manager, [](game::GameManager& g) {
        g.OnCollectOffline();
        g.OnShowScreen(0);
    }));
}

struct TabCopy {
    std::vector<engine::SceneObject*> buttons;
    std::vector<engine::SceneObject*> tabs;
};

// Three tab buttons (label at "Name/Name") above the three tab panels the upgrade shops fill.
TabCopy BuildUpgrades(const ScreenCopy& copy, const ScreenName& name, GameManagerHandle manager) {
    const Metrics& m = MetricsOf(copy);
    kit::Popup window = MakeWindow(copy.panel, "Window", name.title, m.window, ShowScreen(manager, 0));
    const float width = m.window.x - 32.0f;
    engine::SceneObject& row = kit::MakeRow(window.body, "Tabs", {width, 64.0f}, kit::LayoutOptions{12.0f});
    TabCopy out;
    constexpr const char* kTabButtons[] = {"CashTab", "InvestorTab", "DiamondTab"};
    constexpr const char* kTabLabels[] = {"Cash", "Godfathers", "Diamonds"};
    constexpr const char* kTabPanels[] = {"CashUpgrades", "InvestorUpgrades", "DiamondUpgrades"};
    const Vec2 tabSize{(width - 24.0f) / 3.0f, 60.0f};
    for (int32_t i = 0; i < 3; ++i) {
        engine::Image& face = kit::MakePanel(row, kTabButtons[i], tabSize, kTabFace);
        face.SetCornerRadius(8.0f);
        engine::SceneObject& button = face.gameObject();
        button.AddComponent<engine::Button>().onClick().AddListener(
            Call(manager, [i](game::GameManager& g) { g.OnSwitchScreen(i); }));
        engine::SceneObject& holder = kit::MakeStretched(button, "Name");
        engine::Text& label = kit::MakeText(holder, "Name", kTabLabels[i], tabSize, m.font);
        kit::RectOf(label.gameObject()).SetStretch();
        label.SetBold(true);
        out.buttons.push_back(&button);
    }
    const Vec2 tabArea{width, m.window.y - 64.0f - 16.0f - 64.0f - 40.0f};
    engine::SceneObject& area = kit::MakeElement(window.body, "TabArea", tabArea);
    for (const char* panel : kTabPanels) {
        engine::SceneObject& tab = kit::MakeStretched(area, panel);
        engine::Text& empty = kit::MakeText(tab, "Empty", kEmptyTabText, m.line, m.font);
        kit::RectOf(empty.gameObject()).Place({0.5f, 0.5f}, {}, m.line);
        out.tabs.push_back(&tab);
    }
    return out;
}

struct StatsCopy {
    engine::Text* title = nullptr;
    std::vector<engine::SceneObject*> rows;
};

// Each row: the label "Text" and the value "Black/Text".
StatsCopy BuildStats(const ScreenCopy& copy, const ScreenName& name, GameManagerHandle manager, const StatsTexts& texts) {
    const Metrics& m = MetricsOf(copy);
    kit::Popup window = MakeWindow(copy.panel, "Window", name.title, m.window, ShowScreen(manager, 0));
    StatsCopy out;
    const float width = m.window.x - 64.0f;
    out.title = &BodyText(window.body, "ProfileName", std::string(game::WealthTitles::kBelowFirst), {width, m.bigFont * 1.4f},
                          m.bigFont * 0.8f);
    out.title->SetBold(true);
    out.title->SetColor(kit::palette::Accent);
    const Vec2 rowSize{width, m.line.y + 8.0f};
    for (size_t i = 0; i < texts.rows.size(); ++i) {
        engine::SceneObject& row = kit::MakeRow(window.body, "Row" + std::to_string(i), rowSize,
                                                kit::LayoutOptions{12.0f, {}, engine::HorizontalAlignment::Left,
                                                                   engine::VerticalAlignment::Middle});
        const float labelWidth = width * 0.48f;
        engine::Text& label = kit::MakeText(row, "Text", texts.rows[i].label, {labelWidth, m.line.y}, m.font);
        label.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
        label.SetBestFit(true);
        engine::Image& black = kit::MakePanel(row, "Black", {width - labelWidth - 12.0f, m.line.y}, kit::palette::BarBack);
        black.SetCornerRadius(8.0f);
        engine::Text& value = kit::MakeText(black.gameObject(), "Text", "", {width - labelWidth - 12.0f, m.line.y}, m.font);
        kit::RectOf(value.gameObject()).SetStretch({12.0f, 0.0f, 12.0f, 0.0f});
        value.SetAlignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);
        value.SetBestFit(true);
        out.rows.push_back(&row);
    }
    return out;
}

// The doubled offline popup: its amount at "OfflineEarningSmallBg/.../MoneyEarn" in both copies.
struct DoubledCopy {
    engine::SceneObject* popup = nullptr;
    engine::Text* tip = nullptr;
};

DoubledCopy BuildDoubled(engine::SceneObject& canvas, bool portrait, GameManagerHandle manager) {
    const Metrics& m = portrait ? kPortrait : kLandscape;
    engine::SceneObject& holder = kit::MakeStretched(canvas, portrait ? "DoubleEarningPort" : "DoubleEarning");
    const Vec2 size{m.popup.x, m.popup.y * 0.85f};
    kit::Popup window = kit::MakePopup(holder, "OfflineEarningSmallBg", "Double Earnings!", size, kit::PopupStart::Shown);
    window.close.object.SetActive(false);
    engine::Text& money = BodyText(window.body, "MoneyEarn", "", {m.line.x, m.bigFont * 1.6f}, m.bigFont);
    money.SetBold(true);
    money.SetColor(kit::palette::Accent);
    engine::Text& tip = BodyText(window.body, "Tip", "", {m.line.x, m.line.y * 2.0f}, m.font * 0.9f);
    tip.SetColor(engine::Color::FromBytes(200, 200, 210));
    kit::LabelledButton claim = kit::MakeLabelledButton(window.body, "ClaimBtn", "Claim", m.button, kit::palette::BarFill);
    claim.button.onClick().AddListener(Call(manager, [](game::GameManager& g) { g.OnClaimDoubleEarningOffline(); }));
    holder.SetActive(false);
    return {&holder, &tip};
}

engine::SceneObject& BuildSpecialOffer(engine::SceneObject& canvas, bool portrait, GameManagerHandle manager) {
    const Metrics& m = portrait ? kPortrait : kLandscape;
    const Vec2 size{m.window.x * 0.85f, m.window.y * 0.75f};
    kit::Popup popup = kit::MakePopup(canvas, portrait ? "SpecialOfferPort" : "SpecialOffer", "Special Offer", size);
    popup.close.button.onClick().RemoveAllListeners();
    popup.close.button.onClick().AddListener(Call(manager, [](game::GameManager& g) { g.OnCloseSpecialoffer(); }));
    BodyText(popup.body, "Icon", "\U0001F48E", {m.bigFont * 2.0f, m.bigFont * 2.0f}, m.bigFont * 1.6f);
    // It says what it gives: the store grants the diamonds of its product and x12 on every card.
    engine::Result<StoreProducts> products = StoreProducts::Read(StoreProducts::DefaultFile());
    const double diamonds = products ? products->diamonds[kSpecialOfferProduct] : 0.0;
    BodyText(popup.body, "Text", engine::FormatNumber(diamonds, "n0", engine::Culture()) + " Diamonds and x12 profit for every business in this city",
             {size.x - 48.0f, m.line.y}, m.font);
    kit::LabelledButton buy = kit::MakeLabelledButton(popup.body, "BuyBtn", "Buy", m.button, kit::palette::BarFill);
    const auto self = popup.object.GetHandle();
    buy.button.onClick().AddListener([self] {
        engine::SceneObject* o = self.Get();
        engine::SceneObject* timer = o ? o->GetEngine().FindObject(game::object_paths::GameTimer) : nullptr;
        if (auto* store = timer ? timer->GetComponent<game::IAP_Script>() : nullptr) store->BuyConsumable(static_cast<int32_t>(kSpecialOfferProduct));
    });
    return popup.object;
}

bool ShowLandscapeAtStart(const engine::Scene& scene) {
    const engine::Device& device = scene.GetEngine().GetDevice();
    return game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
}

StatsTexts DefaultStatsTexts() {
    const game::StatsObjectScript defaults;
    StatsTexts texts;
    for (size_t i = 0; i < defaults.nameString.size(); ++i) {
        texts.rows.push_back({defaults.nameString[i], defaults.namedata[i], defaults.numType[i]});
    }
    for (const std::string_view title : game::WealthTitles::Titles()) texts.wealthTitles.emplace_back(title);
    return texts;
}

}  // namespace

engine::Result<StatsTexts> StatsTexts::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    StatsTexts out;
    engine::TableReader rows;
    TRY(root->List("rows", rows, engine::ListSize::AtLeast(1)));
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::TableReader row;
        TRY(rows.Item(i, row));
        Row parsed;
        TRY(row.Text("label", parsed.label));
        TRY(row.Text("key", parsed.key));
        TRY(row.Text("kind", parsed.kind));
        if (parsed.kind != "money" && parsed.kind != "double" && parsed.kind != "number") {
            return row.Fail("kind", "must be \"money\", \"double\" or \"number\"");
        }
        out.rows.push_back(std::move(parsed));
    }
    engine::TableReader titles;
    TRY(root->List("wealthTitles", titles, engine::ListSize::Exactly(game::WealthTitles::kCount)));
    for (size_t i = 0; i < titles.size(); ++i) {
        std::string title;
        TRY(titles.TextAt(i, title));
        out.wealthTitles.push_back(std::move(title));
    }
    return out;
}

engine::Result<StatsTexts> StatsTexts::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

void BuildMainScreen(engine::Scene& scene, const WorldParts& parts) {
    const std::filesystem::path file = DataFolder() / "texts" / "stats.json";
    engine::Result<StatsTexts> texts = StatsTexts::Read(file);
    if (!texts) {
        // The screen still shows the built-in rows and titles.
        engine::Log::Error("stats texts left out: " + texts.message());
        BuildMainScreen(scene, parts, DefaultStatsTexts());
        return;
    }
    BuildMainScreen(scene, parts, *texts);
}

void BuildMainScreen(engine::Scene& scene, const WorldParts& parts, const StatsTexts& texts) {
    const game::MoneyManager* wallet = &parts.wallet;
    engine::SceneObject& managers = parts.managers;
    auto& gm = managers.AddChild("GameManager").AddComponent<game::GameManager>();
    const GameManagerHandle manager = gm.GetHandle<game::GameManager>();
    gm.MoneyManagerObj = wallet->GetHandle<game::MoneyManager>();
    if (parts.hud) gm.landscapePanel = parts.hud->GetHandle();
    if (parts.hudPort) gm.portraitPanel = parts.hudPort->GetHandle();
    if (parts.boost) gm.adLimiter = parts.boost->GetHandle<game::TimeManager>();
    // Looked up at the tap: the ad entry may come with a later part of the scene.
    engine::Handle<engine::SceneObject> adManager;
    if (parts.ads) adManager = parts.ads->gameObject().GetHandle();

    const bool landscape = ShowLandscapeAtStart(scene);
    engine::SceneObject& root = scene.CreateObject("MainScreen");
    engine::SceneObject& landCanvas = kit::MakeCanvas(root, "LandScape", engine::CanvasOrientation::Landscape, kBarSortOrder);
    engine::SceneObject& portCanvas = kit::MakeCanvas(root, "Portrait", engine::CanvasOrientation::Portrait, kBarSortOrder);
    const BarCopy land = BuildLandscapeBar(landCanvas, manager);
    const BarCopy port = BuildPortraitBar(portCanvas, manager);
    gm.menuPopup = land.menu->GetHandle();
    gm.menuPopupPort = port.menu->GetHandle();
    gm.menuMainCircle = land.menuDot->GetHandle();
    gm.menuMainCirclePort = port.menuDot->GetHandle();
    gm.multiplierText = land.multiplier->GetHandle();
    gm.multiplierTextPort = port.multiplier->GetHandle();
    for (size_t dot = 0; dot < kDots; ++dot) {
        gm.menucircle.push_back(land.dots[dot] ? land.dots[dot]->GetHandle() : engine::Handle<engine::SceneObject>());
        gm.menucirclePort.push_back(port.dots[dot] ? port.dots[dot]->GetHandle() : engine::Handle<engine::SceneObject>());
    }

    std::vector<Built> screens(kScreenCount);
    screens[0] = {land.worldView, port.worldView};
    game::StatsObjectScript* stats = nullptr;
    for (const ScreenName& name : kScreens) {
        const std::string panel = std::string(name.root) + "/LandScape/" + name.panel;
        const std::string panelPort = std::string(name.root) + "/Portrait/" + name.panel + "Port";
        engine::SceneObject* theirs = scene.Find(panel);
        engine::SceneObject* theirsPort = scene.Find(panelPort);
        if (theirs && theirsPort) {
            screens[static_cast<size_t>(name.number)] = {theirs, theirsPort};
            continue;
        }
        const int sortOrder = name.number == 2 ? kOfflineSortOrder : kScreenSortOrder;
        const ScreenFrame frame = MakeScreenFrame(scene, name.root, name.panel, sortOrder);
        screens[static_cast<size_t>(name.number)] = {&frame.landscape.panel, &frame.portrait.panel};
        switch (name.number) {
            case 2:
                BuildOffline(frame.landscape, name, manager, adManager);
                BuildOffline(frame.portrait, name, manager, adManager);
                break;
            case 3: {
                const TabCopy tabsLand = BuildUpgrades(frame.landscape, name, manager);
                const TabCopy tabsPort = BuildUpgrades(frame.portrait, name, manager);
                for (size_t i = 0; i < tabsLand.tabs.size(); ++i) {
                    gm.UpgradeScreen.push_back(tabsLand.tabs[i]->GetHandle());
                    gm.UpgradeScreenPort.push_back(tabsPort.tabs[i]->GetHandle());
                    gm.upBtn.push_back(tabsLand.buttons[i]->GetHandle());
                    gm.upBtnPort.push_back(tabsPort.buttons[i]->GetHandle());
                }
                break;
            }
            case 4: {
                const StatsCopy statsLand = BuildStats(frame.landscape, name, manager, texts);
                const StatsCopy statsPort = BuildStats(frame.portrait, name, manager, texts);
                // On the managers, not the screen: the badge lights while the screen is closed.
                stats = &managers.AddChild("StatsObject").AddComponent<game::StatsObjectScript>();
                stats->getMoneyUnit = wallet->GetHandle<game::MoneyManager>();
                stats->TextProfileMoneyName = statsLand.title->GetHandle<engine::Text>();
                stats->TextProfileMoneyNamePort = statsPort.title->GetHandle<engine::Text>();
                stats->nameString.clear();
                stats->namedata.clear();
                stats->numType.clear();
                for (const StatsTexts::Row& row : texts.rows) {
                    stats->nameString.push_back(row.label);
                    stats->namedata.push_back(row.key);
                    stats->numType.push_back(row.kind);
                }
                if (!stats->SetWealthTitles(texts.wealthTitles)) {
                    engine::Log::Error("stats: the wealth titles are not 101; the built-in ones stay");
                }
                for (size_t i = 0; i < statsLand.rows.size(); ++i) {
                    stats->statsObj.push_back(statsLand.rows[i]->GetHandle());
                    stats->statsObjPort.push_back(statsPort.rows[i]->GetHandle());
                }
                break;
            }
            default:
                BuildReserved(frame.landscape, name, manager);
                BuildReserved(frame.portrait, name, manager);
                break;
        }
    }
    for (const Built& built : screens) {
        gm.GameScreens.push_back(built.landscape ? built.landscape->GetHandle() : engine::Handle<engine::SceneObject>());
        gm.GameScreensPort.push_back(built.portrait ? built.portrait->GetHandle() : engine::Handle<engine::SceneObject>());
    }

    engine::SceneObject& popups = root.AddChild("Popups");
    engine::SceneObject& popupLand = kit::MakeCanvas(popups, "LandScape", engine::CanvasOrientation::Landscape, kPopupSortOrder);
    engine::SceneObject& popupPort = kit::MakeCanvas(popups, "Portrait", engine::CanvasOrientation::Portrait, kPopupSortOrder);
    const DoubledCopy doubledLand = BuildDoubled(popupLand, false, manager);
    const DoubledCopy doubledPort = BuildDoubled(popupPort, true, manager);
    gm.popupDoubleErning = doubledLand.popup->GetHandle();
    gm.popupDoubleErningPort = doubledPort.popup->GetHandle();
    gm.timeTextObj = {doubledLand.tip->GetHandle<engine::Text>(), doubledPort.tip->GetHandle<engine::Text>()};
    gm.specialOfferPopup = {BuildSpecialOffer(popupLand, false, manager).GetHandle(),
                            BuildSpecialOffer(popupPort, true, manager).GetHandle()};

    for (engine::SceneObject* canvas : {&landCanvas, &popupLand}) canvas->GetComponent<engine::Canvas>()->SetEnabled(landscape);
    for (engine::SceneObject* canvas : {&portCanvas, &popupPort}) canvas->GetComponent<engine::Canvas>()->SetEnabled(!landscape);
}

}  // namespace scenes
