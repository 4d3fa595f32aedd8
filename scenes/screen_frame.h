#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/vec2.h"

namespace scenes {

// One copy of a full-screen panel of a world: its canvas and the panel the main screen shows
// and hides (hidden when built).
struct ScreenCopy {
    engine::SceneObject& canvas;
    engine::SceneObject& panel;
    engine::Vec2 size;  // the canvas's reference size
    bool portrait;
    // Below every screen's canvas, for what the screen keeps on the main screen while its
    // panel is closed; only when the frame was asked for it.
    engine::SceneObject* mainScreen = nullptr;
};

struct ScreenFrame {
    engine::SceneObject& root;
    ScreenCopy landscape;
    ScreenCopy portrait;
};

enum class MainScreenParts { None, Canvas };

// "<name>/LandScape/<panel>" and "<name>/Portrait/<panel>Port", each on a canvas of its own
// above the cards, and with MainScreenParts::Canvas also "<name>/MainLandScape" and
// "<name>/MainPortrait", below the main screen's bars (and so its menu) and every open panel.
// The device's orientation enables one canvas of each pair, so a panel's shown flag stays the
// screen's own.
ScreenFrame MakeScreenFrame(engine::Scene& scene, const std::string& name, const std::string& panel, int sortOrder,
                            MainScreenParts parts = MainScreenParts::None);

// Opens screen `number` through the main screen's controller ("Managers/GameManager"), which
// closes the others and sounds the click; in a scene without one, shows both copies itself.
std::function<void()> OpenScreen(const ScreenFrame& frame, int32_t number);
// Back to the world view the same way.
std::function<void()> CloseScreen(const ScreenFrame& frame);

// Where the offers' side buttons (event, starter pack, weekend deal) sit in portrait: above the
// bottom bar, over the end of the card list, as they sit over the cards' corner in landscape;
// the row under the top bar is taken by the boost, the ticker and the tip.
inline constexpr float kPortraitSideRowY = 1076.0f;

// A small square button on the main-screen canvas of a copy, in one of the slots beside the
// top bar (0, 1, 2 ...). Returns its object.
engine::SceneObject& MakeLauncher(const ScreenCopy& copy, int slot, const std::string& icon, std::function<void()> onClick);

}  // namespace scenes
