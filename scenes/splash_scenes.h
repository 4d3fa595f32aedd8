#pragma once
#include "engine/core/scene.h"

namespace scenes {

// "sabelton_SplashScreen", the first scene of a run: the studio splash on "Main Camera",
// which waits for the start-up road on "TimeTracker", and the persistent "GameTimer".
void BuildStudioSplash(engine::Scene& scene);
// "SplashScreen", the game splash: starts loading the first world as soon as it opens.
void BuildGameSplash(engine::Scene& scene);

}  // namespace scenes
