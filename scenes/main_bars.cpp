/*
 * Builds the main screen's menu button, menu and buy-mode button for each orientation, and returns
 * the objects others need in a BarCopy. Both builders draw on the same table of menu items:
 * landscape puts all nine in a side menu, while portrait keeps four in a bottom bar and the rest
 * in a popup panel. AddItem turns an item into a button that shows its screen and files its badge
 * dot under the item's slot. Taps reach the GameManager through the handle given to the builder.
 * Children are added in drawing order, so moving a block can change what covers what.
 */
#include "scenes/main_bars.h"

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes::main_screen {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Marks the entries inside the menu, while the green below marks the menu button itself.
constexpr engine::Color kDotColour = engine::Color::FromBytes(230, 40, 40);
constexpr engine::Color kPulseColour = engine::Color::FromBytes(0, 255, 0);
constexpr engine::Color kEntryFace = engine::Color::FromBytes(64, 54, 84);

// A badge dot in the top-right corner of its entry; clicks pass through to the entry.
engine::SceneObject& MakeDot(engine::SceneObject& entry, const std::string& name, engine::Color colour, float size) {
    // The anchor {1, 0} is the top-right corner, as y grows downward; the offset moves the dot 4
    // left and 4 down from there.
    engine::SceneObject& dot = Placed(entry.AddChild(name), {1.0f, 0.0f}, {-4.0f, 4.0f}, {size, size});
    auto& image = dot.AddComponent<engine::Image>(colour, "circle");
    image.SetRaycastTarget(false);
    return dot;
}

// A menu entry: a button with its icon and its label side by side.
engine::SceneObject& MakeEntry(engine::SceneObject& parent, const std::string& name, const std::string& icon, const std::string& label,
                               Vec2 size, float font, std::function<void()> onClick,
                               engine::LayoutKind kind = engine::LayoutKind::Horizontal) {
    // The button sits on the face itself, so the whole entry is one target, and icon and label lie
    // in a padded child. The horizontal kind puts the icon left of the label, the vertical kind
    // above it.
    engine::Image& face = kit::MakePanel(parent, name, size, kEntryFace);
    face.SetCornerRadius(10.0f);
    engine::SceneObject& entry = face.gameObject();
    entry.AddComponent<engine::Button>().onClick().AddListener(std::move(onClick));
    engine::SceneObject& content = kit::MakeStretched(entry, "Content", engine::Insets::All(6.0f));
    auto& group = content.AddComponent<engine::LayoutGroup>(kind);
    group.SetSpacing(kind == engine::LayoutKind::Horizontal ? 12.0f : 2.0f);
    group.SetChildAlignment(
        kind == engine::LayoutKind::Horizontal ? engine::HorizontalAlignment::Left : engine::HorizontalAlignment::Center,
        engine::VerticalAlignment::Middle);
    const bool stacked = kind == engine::LayoutKind::Vertical;
    // A side-by-side icon is a square as high as the entry less the padding of 6 at top and
    // bottom, so 50 in an entry of 62. A stacked one takes half the height, so 52 of 104.
    const float iconSize = stacked ? size.y * 0.5f : size.y - 12.0f;
    kit::MakeText(content, "Icon", icon, {iconSize, iconSize}, stacked ? font * 1.5f : font * 1.2f);
    // Side by side, the 36 covers 12 of padding, the gap of 12 and 12 to spare: an entry 276 wide
    // leaves 276 - 50 - 36 = 190. Stacked, icon, gap and label need 52 + 2 + 31.2 = 85.2 of the 92
    // inside the padding.
    const Vec2 labelSize = stacked ? Vec2{size.x - 12.0f, size.y * 0.3f} : Vec2{size.x - iconSize - 36.0f, size.y - 12.0f};
    engine::Text& text = kit::MakeText(content, "Label", label, labelSize, font);
    text.SetAlignment(stacked ? engine::HorizontalAlignment::Center : engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    // The label box is fixed, so the text has to adapt to it.
    text.SetBestFit(true);
    return entry;
}

// One row of the menu. `dot` is the index in BarCopy's `dots` where the entry's badge is stored,
// so two items must not share one.
struct MenuItem {
    const char* name;
    const char* icon;
    const char* label;
    int32_t screen;
    int dot;  // -1: none
};
// Slots 0 to 5 are each used once across these items, and both builders add all nine, so either
// copy comes back with all six dots set. An item left out of a builder would leave its slot
// unfilled.
constexpr MenuItem kManagersItem{"Managers", "\U0001F454", "Managers", screen_number::Managers, 1};
constexpr MenuItem kUpgradesItem{"Upgrades", "\U0001F4C8", "Upgrades", screen_number::Upgrades, 0};
constexpr MenuItem kInvestorsItem{"Godfathers", "\U0001F3A9", "Godfathers", screen_number::Investors, 2};
constexpr MenuItem kBoostItem{"Boost", "\U0001F680", "Boost", screen_number::Boost, -1};
constexpr MenuItem kStatsItem{"Stats", "\U0001F4CA", "Stats", screen_number::Stats, 5};
constexpr MenuItem kGalleryItem{"Milestones", "\U0001F3C6", "Milestones", screen_number::Gallery, -1};
constexpr MenuItem kEmpireItem{"Empire", "\U0001F306", "Empire", screen_number::Empire, 4};
constexpr MenuItem kShopItem{"Shop", "\U0001F6D2", "Shop", screen_number::Shop, 3};
constexpr MenuItem kSettingsItem{"Settings", "\U0001F527", "Settings", screen_number::Settings, -1};

void AddItem(engine::SceneObject& parent, const MenuItem& item, Vec2 size, float font, GameManagerHandle manager, BarCopy& copy,
             engine::LayoutKind kind = engine::LayoutKind::Horizontal) {
    engine::SceneObject& entry = MakeEntry(parent, item.name, item.icon, item.label, size, font, ShowScreen(manager, item.screen), kind);
    // The check has to come before the cast, as -1 would turn into a huge index.
    if (item.dot >= 0) copy.dots[static_cast<size_t>(item.dot)] = &MakeDot(entry, "Dot", kDotColour, 22.0f);
}

// Builds the button that steps the buy mode through OnChangeMultiplier. "x1" is its caption at the
// start, and best fit leaves room for longer ones.
engine::SceneObject& MakeMultiplierButton(engine::SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, float font,
                                          GameManagerHandle manager) {
    kit::LabelledButton button = kit::MakeLabelledButton(parent, name, "x1", size);
    button.label.SetFontSize(font);
    button.label.SetBestFit(true);
    button.button.onClick().AddListener(Call(manager, [](game::GameManager& m) { m.OnChangeMultiplier(); }));
    return Placed(button.object, {0.0f, 0.0f}, position, size);
}

// The dim behind an open menu closes it when tapped.
void MakeMenuBackdrop(engine::SceneObject& menu, GameManagerHandle manager) {
    engine::Image& dim = kit::MakeBackdrop(menu, "Backdrop", kit::palette::Dim);
    dim.gameObject().AddComponent<engine::Button>().onClick().AddListener(Call(manager, [](game::GameManager& m) { m.OnCloseMenu(); }));
}

// Title, gap and close button take (width - 64) + 8 + 52, which leaves 4 of the width free: 272 of
// 276 in landscape.
engine::SceneObject& MakeMenuHeader(engine::SceneObject& parent, float width, float font, GameManagerHandle manager) {
    engine::SceneObject& header =
        kit::MakeRow(parent, "Header", {width, 56.0f},
                     kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle});
    engine::Text& title = kit::MakeText(header, "Title", "Menu", {width - 64.0f, 52.0f}, font * 1.2f);
    title.SetBold(true);
    kit::LabelledButton close = kit::MakeLabelledButton(header, "Close", "X", {52.0f, 52.0f});
    close.button.SetCancels(true);
    close.button.onClick().AddListener(Call(manager, [](game::GameManager& m) { m.OnCloseMenu(); }));
    return header;
}

}  // namespace

// Lays out the copy for a canvas of 1280 by 720. The BarCopy holds plain pointers to objects in
// the canvas's tree, so they are good only as long as those objects exist.
BarCopy BuildLandscapeBar(engine::SceneObject& canvas, GameManagerHandle manager) {
    BarCopy copy;
    engine::SceneObject& view = kit::MakeStretched(canvas, "WorldView");
    copy.worldView = &view;

    kit::LabelledButton menuButton = kit::MakeLabelledButton(view, "MenuBtn", "\u2630", {84.0f, 64.0f});
    menuButton.label.SetFontSize(38.0f);
    menuButton.button.onClick().AddListener(Call(manager, [](game::GameManager& m) { m.OnShowMenu(); }));
    Placed(menuButton.object, {0.0f, 0.0f}, {16.0f, 16.0f}, {84.0f, 64.0f});
    copy.menuDot = &MakeDot(menuButton.object, "MenuDot", kPulseColour, 24.0f);
    // The slots right of the menu button hold the launchers of other screens (the boost); the
    // buy-mode button holds the bar's right end, the tip button left of it.
    constexpr Vec2 kMultiplierSize{64.0f, 64.0f};
    // Placed from the left edge: 1280 - 16 - 64 = 1200, which keeps the same margin of 16 on the
    // right as the menu button has on the left.
    copy.multiplier =
        &MakeMultiplierButton(view, "MultiplierBtn", {1280.0f - 16.0f - kMultiplierSize.x, 16.0f}, kMultiplierSize, 24.0f, manager);

    // Added after the menu and buy-mode buttons, so an open menu covers both.
    engine::SceneObject& menu = kit::MakeStretched(view, "Menu");
    // Has to be the menu's first child: added after the bar, the dim would lie over the entries
    // and a tap on one would close the menu.
    MakeMenuBackdrop(menu, manager);
    constexpr Vec2 kBar{300.0f, 720.0f};
    engine::Image& barFace = kit::MakePanel(menu, "Bar", kBar, kit::palette::Panel);
    Placed(barFace.gameObject(), {0.0f, 0.0f}, {}, kBar);
    engine::SceneObject& column =
        kit::MakeStretchedColumn(barFace.gameObject(), "Entries", engine::Insets::All(12.0f),
                                 kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top});
    MakeMenuHeader(column, kBar.x - 24.0f, 24.0f, manager);
    // The header and nine entries with their gaps need 56 + 9 * 62 + 9 * 8 = 686 of the 696 inside
    // the padding. A tenth entry would take 70 more, so the entries would have to shrink.
    const Vec2 entry{kBar.x - 24.0f, 62.0f};
    for (const MenuItem* item : {&kManagersItem, &kUpgradesItem, &kInvestorsItem, &kBoostItem, &kStatsItem, &kGalleryItem, &kEmpireItem,
                                 &kShopItem, &kSettingsItem}) {
        AddItem(column, *item, entry, 24.0f, manager, copy);
    }
    copy.menu = &menu;
    return copy;
}

// Splits the menu between a bar that stays in view and a panel opened from its last entry. An item
// belongs in one of the two lists only, or its second dot would replace the first in `copy.dots`.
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
    // Anchored at the bottom-right corner and lifted by 136 to leave room for the bottom bar.
    Placed(panelFace.gameObject(), {1.0f, 1.0f}, {-12.0f, -136.0f}, kPanel);
    engine::SceneObject& column =
        kit::MakeStretchedColumn(panelFace.gameObject(), "Entries", engine::Insets::All(12.0f),
                                 kit::LayoutOptions{8.0f, {}, engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top});
    MakeMenuHeader(column, kPanel.x - 24.0f, 28.0f, manager);
    // The items that have no place in the bar. With the header they need 56 + 5 * 72 + 5 * 8 = 456
    // of the panel's 476 inside the padding.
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
    // Four items and the menu button fill the row almost exactly: 5 * 133 + 4 * 8 = 697 of the 700
    // inside the padding. The height of 104 plus 10 above and below needs a bar of at least 124.
    const Vec2 entry{133.0f, 104.0f};
    for (const MenuItem* item : {&kManagersItem, &kUpgradesItem, &kInvestorsItem, &kBoostItem}) {
        AddItem(row, *item, entry, 22.0f, manager, copy, engine::LayoutKind::Vertical);
    }
    // Made directly rather than through AddItem, because it opens the menu instead of a screen,
    // and its dot goes to `menuDot` rather than into a slot.
    engine::SceneObject& menuButton = MakeEntry(row, "MenuBtnPort", "\u2630", "Menu", entry, 22.0f,
                                                Call(manager, [](game::GameManager& m) { m.OnShowMenu(); }), engine::LayoutKind::Vertical);
    copy.menuDot = &MakeDot(menuButton, "MenuDot", kPulseColour, 24.0f);
    return copy;
}

}  // namespace scenes::main_screen
