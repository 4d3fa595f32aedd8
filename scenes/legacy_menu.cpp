/*
 * Builds the old start menu as two canvases, landscape and portrait, that share one set of
 * components. BuildMainMenuScene creates the components first, since the buttons capture handles
 * to them, then has BuildCopy lay out each canvas and return handles to the widgets the components
 * work on. Mode buttons call straight into MainMenu, while destination buttons pass a scene name
 * to AvatarOption. The canvases are finally given to a CopyFollower, and the game timer and save
 * notice are added to the scene.
 */
#include "scenes/legacy_menu.h"

#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "game/common/scene_names.h"
#include "game/shell/avatar_option.h"
#include "game/shell/copy_follower.h"
#include "game/shell/main_menu.h"
#include "game/shell/menu_notify_script.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

using ModeCall = void (game::MainMenu::*)();
// One mode button. `parts` makes both its object name and its caption, so 3 gives "3PartModeBtn"
// and "3 Part Mode", and `call` is the MainMenu method run on a tap.
struct Mode {
    int parts;
    ModeCall call;
};
// The grid is filled in this order. Eight modes in two columns make four rows, which need 4 * 90 +
// 3 * 14 = 402 of the 420 in landscape and 4 * 94 + 3 * 14 = 418 of the 440 in portrait, so a
// fifth row needs a taller grid or smaller cells.
constexpr std::array<Mode, 8> kModes{{{3, &game::MainMenu::Go3PartMode},
                                      {4, &game::MainMenu::Go4PartMode},
                                      {5, &game::MainMenu::Go5PartMode},
                                      {6, &game::MainMenu::Go6PartMode},
                                      {7, &game::MainMenu::Go7PartMode},
                                      {8, &game::MainMenu::Go8PartMode},
                                      {9, &game::MainMenu::Go9PartMode},
                                      {10, &game::MainMenu::Go10PartMode}}};

// One way out of the menu: the button's object name, its caption and the name of the scene it
// leads to.
struct Destination {
    const char* button;
    const char* caption;
    std::string_view scene;
};
constexpr std::array<Destination, 3> kDestinations{{{"HomeBtn", "\U0001F3D9 Home City", game::scene_names::MainScene},
                                                    {"WheelBtn", "\U0001F3A1 Demo Wheel", game::scene_names::DemoWheel},
                                                    {"RaveridBtn", "\U0001F3E8 Raverid", game::scene_names::Raverid}}};

constexpr engine::Color kModeColor = engine::Color::FromBytes(61, 120, 190);
constexpr engine::Color kCard = engine::Color::FromBytes(36, 30, 48);

// Sizes for one orientation. `cell` and `columns` must fit inside `grid`, and `destination` must
// fit inside `card` less its padding of 16 on each side.
struct Metrics {
    Vec2 grid;
    Vec2 cell;
    int columns;
    Vec2 card;
    Vec2 destination;
    float font;
};
constexpr Metrics kLandscape{{620.0f, 420.0f}, {290.0f, 90.0f}, 2, {520.0f, 480.0f}, {440.0f, 80.0f}, 26.0f};
constexpr Metrics kPortrait{{660.0f, 440.0f}, {310.0f, 94.0f}, 2, {660.0f, 470.0f}, {560.0f, 84.0f}, 28.0f};

// What BuildCopy hands back from one canvas for the components to be wired to.
struct Parts {
    engine::Handle<engine::Image> avatar, profile;
    engine::Handle<engine::Text> notifyText;
};

// Lays out one canvas from top to bottom: title, subtitle, the body with mode grid and profile
// card, then the legacy button. Both orientations run the same code and differ in their metrics,
// the title size and the direction of the body.
Parts BuildCopy(engine::SceneObject& canvas, const Metrics& m, bool portrait, game::MainMenu& menu, game::AvatarOption& avatar) {
    kit::MakeBackdrop(canvas, "Background", kit::palette::Backdrop);
    engine::SceneObject& content = kit::MakeStretchedColumn(canvas, "Content", engine::Insets::All(24.0f), kit::LayoutOptions{18.0f});
    kit::MakeText(content, "Title", "Idle Empire", {m.card.x, portrait ? 96.0f : 72.0f}, portrait ? 64.0f : 56.0f).SetBold(true);
    kit::MakeText(content, "Subtitle", "The old menu, Boss. Pick a way in.", {m.grid.x, 40.0f}, m.font).SetColor(kit::palette::Accent);

    kit::LayoutOptions sideBySide{28.0f};
    // The body is sized to hold grid and card plus the gap of 28. Portrait stacks them, so the
    // heights add up: 440 + 470 + 28 = 938. Landscape sets them side by side, so the widths do:
    // 620 + 520 + 28 = 1168, with the height taken from the card, the taller of the two at 480.
    engine::SceneObject& body = portrait ? kit::MakeColumn(content, "Body", {m.card.x, m.grid.y + m.card.y + 28.0f}, sideBySide)
                                         : kit::MakeRow(content, "Body", {m.grid.x + m.card.x + 28.0f, m.card.y}, sideBySide);

    engine::SceneObject& modes = kit::MakeGrid(body, "Modes", m.grid, m.cell, m.columns, kit::LayoutOptions{14.0f});
    const auto menuHandle = menu.GetHandle<game::MainMenu>();
    for (const Mode& mode : kModes) {
        const std::string caption = std::to_string(mode.parts) + " Part Mode";
        kit::LabelledButton b = kit::MakeLabelledButton(modes, std::to_string(mode.parts) + "PartModeBtn", caption, m.cell, kModeColor);
        b.label.SetColor(engine::Color::White());
        // Copies the method pointer into the listener and looks the menu up at the tap, so nothing
        // here refers to the loop variable later.
        b.button.onClick().AddListener([menuHandle, call = mode.call] {
            if (game::MainMenu* mm = menuHandle.Get()) (mm->*call)();
        });
    }

    engine::Image& card = kit::MakePanel(body, "ProfileCard", m.card, kCard);
    card.SetCornerRadius(16.0f);
    // Faces and three destinations need 96 + 3 * 80 + 3 * 12 = 372 in landscape, within the 448
    // left inside the padding. A skipped destination just leaves a shorter column.
    engine::SceneObject& column =
        kit::MakeStretchedColumn(card.gameObject(), "Column", engine::Insets::All(16.0f), kit::LayoutOptions{12.0f});
    engine::SceneObject& faces = kit::MakeRow(column, "Faces", {m.destination.x, 96.0f}, kit::LayoutOptions{20.0f});
    engine::Image& avatarImage = kit::MakePanel(faces, "Avatar", {96.0f, 96.0f}, kit::palette::Panel);
    avatarImage.SetSprite("circle");
    kit::MakeText(avatarImage.gameObject(), "Glyph", "\U0001F574", {96.0f, 96.0f}, 52.0f);
    engine::Image& profileImage = kit::MakePanel(faces, "Profile", {300.0f, 96.0f}, kit::palette::Panel);
    profileImage.SetCornerRadius(12.0f);
    kit::MakeText(profileImage.gameObject(), "Name", "The Boss", {300.0f, 96.0f}, m.font).SetBold(true);

    const auto avatarHandle = avatar.GetHandle<game::AvatarOption>();
    for (const Destination& d : kDestinations) {
        // A way into a scene this build does not have would strand the player on the loading screen.
        if (!canvas.GetEngine().GetScenes().IsRegistered(d.scene)) continue;
        kit::LabelledButton b = kit::MakeLabelledButton(column, d.button, d.caption, m.destination);
        // The listener keeps its own std::string, so the name it passes on does not depend on the
        // view in the table.
        b.button.onClick().AddListener([avatarHandle, scene = std::string(d.scene)] {
            if (game::AvatarOption* a = avatarHandle.Get()) a->OnChangeScene(scene);
        });
    }

    kit::LabelledButton notify =
        kit::MakeLabelledButton(content, "LegacyBtn", "Legacy", {m.destination.x * 0.6f, 56.0f}, kit::palette::Panel);
    notify.label.SetColor(engine::Color::White());
    return {avatarImage.GetHandle<engine::Image>(), profileImage.GetHandle<engine::Image>(), notify.label.GetHandle<engine::Text>()};
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("MainMenu");
    auto& menu = root.AddComponent<game::MainMenu>();
    auto& avatar = root.AddChild("AvatarOption").AddComponent<game::AvatarOption>();
    auto& notify = root.AddChild("MenuNotify").AddComponent<game::MenuNotifyScript>();
    // The same text as the caption BuildCopy gives the legacy button.
    notify.name = "Legacy";

    engine::SceneObject& land = kit::MakeCanvas(scene, "LandScape", engine::CanvasOrientation::Landscape);
    engine::SceneObject& port = kit::MakeCanvas(scene, "Portrait", engine::CanvasOrientation::Portrait);
    const Parts l = BuildCopy(land, kLandscape, false, menu, avatar);
    const Parts p = BuildCopy(port, kPortrait, true, menu, avatar);
    // Each orientation's images go to the fields for that orientation; swapping `l` and `p` would
    // still compile, as the types are equal.
    avatar.avatartImageLand = l.avatar;
    avatar.avatartImagePort = p.avatar;
    avatar.ProfileLand = l.profile;
    avatar.profilePort = p.profile;
    engine::SceneObject& loading = root.AddChild("LoadingCanvas");
    // Starts inactive, and AvatarOption receives the handle to it.
    loading.SetActive(false);
    avatar.loadingCanvas = loading.GetHandle();
    notify.btnText = l.notifyText;

    auto& follower = root.AddComponent<game::CopyFollower>();
    follower.landscapeCopies = {land.GetHandle()};
    follower.portraitCopies = {port.GetHandle()};

    AddGameTimer(scene);
    AddSaveNotice(scene);
}

}  // namespace scenes
