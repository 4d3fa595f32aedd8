/*
 * Builds a full-screen panel in two copies, landscape and portrait, and makes the callbacks that
 * open and close it. `MakeScreenFrame` creates both panels hidden and enables the canvases that
 * suit the starting orientation. `OpenScreen` and `CloseScreen` both come from `SwitchTo`, which
 * on a click looks for the GameManager and, without one, switches the two panels itself.
 * `MakeLauncher` serves one copy, so a button wanted in both orientations takes two calls.
 */
#include "scenes/screen_frame.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/economy/game_manager.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;

// Landscape: between the menu button and the cash of the top bar; portrait: below the
// amounts, left of the cards' multiplier badge.
constexpr float kLauncherSize = 56.0f;
constexpr float kLauncherGap = 10.0f;
constexpr engine::Vec2 kLandscapeFirstSlot{116.0f, 20.0f};
constexpr engine::Vec2 kPortraitFirstSlot{16.0f, 192.0f};
// Above the cards and below the main screen's bars, so an open menu or screen covers and
// blocks what a screen keeps on the world view.
constexpr int kMainScreenSortOrder = 5;
constexpr int32_t kWorldView = 0;

// Looks the controller up on each call, so a callback can be made before the GameManager exists.
// Null means no object at that path, or one without the component.
game::GameManager* MainScreenOf(engine::SceneObject& any) {
    engine::SceneObject* object = any.GetEngine().FindObject(game::object_paths::GameManager);
    return object ? object->GetComponent<game::GameManager>() : nullptr;
}

std::function<void()> SwitchTo(const ScreenFrame& frame, int32_t number, bool shown) {
    // Handles are captured instead of the frame, so the callback can outlive the frame and still
    // notice on a click that a panel is gone.
    const auto land = frame.landscape.panel.GetHandle();
    const auto port = frame.portrait.panel.GetHandle();
    return [land, port, number, shown] {
        engine::SceneObject* l = land.Get();
        if (!l) return;
        if (game::GameManager* main = MainScreenOf(*l)) {
            // The controller is given only the number; `shown` and the panel switching below count
            // only in a scene without one.
            main->OnShowScreen(number);
            return;
        }
        l->SetActive(shown);
        if (engine::SceneObject* p = port.Get()) p->SetActive(shown);
        // The click sound for the direct switch, which bypasses the controller. Payload 1 stands
        // for the first entry of the clip table.
        l->GetEngine().GetBus().Send(game::messages::PopButton, engine::Payload(1));
    };
}

}  // namespace

ScreenFrame MakeScreenFrame(engine::Scene& scene, const std::string& name, const std::string& panel, int sortOrder, MainScreenParts parts) {
    engine::SceneObject& root = scene.CreateObject(name);
    engine::SceneObject& land = kit::MakeCanvas(root, "LandScape", engine::CanvasOrientation::Landscape, sortOrder);
    engine::SceneObject& port = kit::MakeCanvas(root, "Portrait", engine::CanvasOrientation::Portrait, sortOrder);
    engine::SceneObject* landMain = nullptr;
    engine::SceneObject* portMain = nullptr;
    if (parts == MainScreenParts::Canvas) {
        landMain = &kit::MakeCanvas(root, "MainLandScape", engine::CanvasOrientation::Landscape, kMainScreenSortOrder);
        portMain = &kit::MakeCanvas(root, "MainPortrait", engine::CanvasOrientation::Portrait, kMainScreenSortOrder);
    }
    engine::SceneObject& landPanel = kit::MakeStretched(land, panel);
    engine::SceneObject& portPanel = kit::MakeStretched(port, panel + "Port");
    landPanel.SetActive(false);
    portPanel.SetActive(false);

    const engine::Device& device = scene.GetEngine().GetDevice();
    // Decides which canvas of each pair starts enabled; the other one is disabled. The main-screen
    // pointers are null unless `MainScreenParts::Canvas` was asked for, hence the checks in both
    // loops.
    const bool landscape = game::OrientationRule::AtStart(device.orientation(), device.screen()) == game::ScreenCopy::Landscape;
    for (engine::SceneObject* canvas : {&land, landMain}) {
        if (canvas) canvas->GetComponent<engine::Canvas>()->SetEnabled(landscape);
    }
    for (engine::SceneObject* canvas : {&port, portMain}) {
        if (canvas) canvas->GetComponent<engine::Canvas>()->SetEnabled(!landscape);
    }
    return {root,
            {land, landPanel, engine::Canvas::kLandscapeSize, false, landMain},
            {port, portPanel, engine::Canvas::kPortraitSize, true, portMain}};
}

std::function<void()> OpenScreen(const ScreenFrame& frame, int32_t number) { return SwitchTo(frame, number, true); }

std::function<void()> CloseScreen(const ScreenFrame& frame) { return SwitchTo(frame, kWorldView, false); }

engine::SceneObject& MakeLauncher(const ScreenCopy& copy, int slot, const std::string& icon, std::function<void()> onClick) {
    // Without a main-screen canvas the launcher goes on the copy's own canvas, next to the panel
    // and not inside it, so hiding the panel leaves it showing.
    engine::SceneObject& parent = copy.mainScreen ? *copy.mainScreen : copy.canvas;
    kit::LabelledButton button = kit::MakeLabelledButton(parent, "Launcher", icon, {kLauncherSize, kLauncherSize}, kit::palette::Panel);
    button.label.SetFontSize(30.0f);
    button.button.onClick().AddListener(std::move(onClick));
    const engine::Vec2 first = copy.portrait ? kPortraitFirstSlot : kLandscapeFirstSlot;
    // Slots are 66 apart, size plus gap: slot 2 starts at 116 + 132 = 248 in landscape and at 16 +
    // 132 = 148 in portrait.
    const float x = first.x + static_cast<float>(slot) * (kLauncherSize + kLauncherGap);
    kit::RectOf(button.object).Place({0.0f, 0.0f}, {x, first.y}, {kLauncherSize, kLauncherSize});
    return button.object;
}

}  // namespace scenes
