#pragma once
#include "engine/core/scene.h"

namespace scenes {

// "MainMenu": the older start menu, kept for QA. Its eight mode buttons name scenes that were
// never built; its profile card's buttons lead to "MainScene", "DemoWheel" and "Raverid".
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace scenes
