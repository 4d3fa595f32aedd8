#pragma once
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace scenes {

// "GameTimer", the app's clock and scene changer. Every scene that may be the first one of a
// run carries a copy; a copy arriving after the first removes itself in its awake.
engine::SceneObject& AddGameTimer(engine::Scene& scene);
// "TimeTracker", which runs the start-up road (today its offline stand-in) and lives on.
engine::SceneObject& AddTimeTracker(engine::Scene& scene);

}  // namespace scenes
