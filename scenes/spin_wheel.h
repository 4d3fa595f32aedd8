#pragma once
#include "engine/core/scene.h"
#include "scenes/wheel_table.h"

namespace scenes {

// The spin wheel of a world: "SpinHandler" with the wheel and its reward side, the wheel popup
// in both orientations (sort order above the screens, below the offers) and a free-spin button
// at the right end of the top bar's diamonds. The prize table comes from data/wheel/wheel.json;
// when it cannot be read the world has no wheel (the cards' spin term reads 0).
void BuildSpinWheel(engine::Scene& scene);
void BuildSpinWheel(engine::Scene& scene, const WheelTable& table);
// The rate prompt (where the scene has one) waits while the wheel is open and otherwise lets
// the wheel offer a new spin.
void BindSpinWheelToRatePrompt(engine::Scene& scene);

}  // namespace scenes
