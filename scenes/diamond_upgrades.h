#pragma once
#include "engine/core/scene.h"

namespace scenes {

// The world's diamond-upgrade list on "Upgrades/GoldUpgradeManager" with a card per row in the
// upgrades screen's Diamonds tab, both orientations. Only rows whose action word reaches a
// receiver (the diamond shop, the Godfather claim) show. Build it after the main screen.
void BuildDiamondUpgrades(engine::Scene& scene);

}  // namespace scenes
