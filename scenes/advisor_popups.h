#pragma once
#include "engine/core/scene.h"

namespace scenes {

// The advisor on "Managers/Advisor" (advice and blinking), its tip buttons on both world views,
// and its tip, advice and no-advice popups in both orientations. Build it after the main screen,
// the milestones, the managers screen and the diamond upgrades, whose parts it reads.
void BuildAdvisor(engine::Scene& scene);

}  // namespace scenes
