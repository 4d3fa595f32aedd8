#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/scene_object.h"
#include "scenes/main_screen_parts.h"

namespace scenes::main_screen {

constexpr size_t kDots = 6;

// One orientation's bar: the world view, the menu and its pulsing dot, the buy-mode button
// and the six badge dots (null where the copy has no entry for one).
struct BarCopy {
    engine::SceneObject* worldView = nullptr;
    engine::SceneObject* menu = nullptr;
    engine::SceneObject* menuDot = nullptr;
    engine::SceneObject* multiplier = nullptr;
    std::vector<engine::SceneObject*> dots = std::vector<engine::SceneObject*>(kDots, nullptr);
};

// Landscape: the menu button left of the amounts and the buy-mode button right of them; the
// menu is a bar down the left side with every entry.
BarCopy BuildLandscapeBar(engine::SceneObject& canvas, GameManagerHandle manager);
// Portrait: a bottom bar with the entries used most and the menu button; the menu opens a
// panel of the others above it. The buy-mode button sits under the amounts.
BarCopy BuildPortraitBar(engine::SceneObject& canvas, GameManagerHandle manager);

}  // namespace scenes::main_screen
