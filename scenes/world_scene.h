#pragma once
#include "engine/core/scene.h"
#include "scenes/world_data.h"

namespace scenes {

// A world scene ("MainScene", later "Las Vegas", "Chicago" and the event scenes, each with its
// own data): the wallet on "Managers/MoneyManager" with its cash and diamond texts in both
// orientations, the loading overlay and a copy of "GameTimer".
void BuildWorldScene(engine::Scene& scene, const WorldData& world);

}  // namespace scenes
