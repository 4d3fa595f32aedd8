#pragma once
#include "engine/core/scene.h"

namespace scenes {

// The starter pack of a world: `StartPackScript` on "StarterPackManager" with its popup in both
// orientations ("ExitBtn", "Price", "Timer/Text", Buy) and its side buttons with "Timer". Needs
// the wallet built first.
void BuildStarterPackScreen(engine::Scene& scene);
// Buying a cash upgrade (tutorial step 13) unlocks the pack in this world at once; after the
// upgrade shops are built.
void BindStarterPackToUpgrades(engine::Scene& scene);

}  // namespace scenes
