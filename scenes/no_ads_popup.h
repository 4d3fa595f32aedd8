#pragma once
#include "engine/core/scene.h"

namespace scenes {

// The no-video popup of a world, "NoAdsPopup/LandScape/NoAdsAvailable" and
// "NoAdsPopup/Portrait/NoAdsAvailablePort", over every screen. It belongs to
// "Managers/AdManager", which hides it; a watch button that finds no video shows it with
// ShowNoAdsPopup. Needs the ad entry built first.
void BuildNoAdsPopup(engine::Scene& scene);

// Shows both copies of the scene's no-video popup; false when the scene has none.
bool ShowNoAdsPopup(engine::Engine& engine);

}  // namespace scenes
