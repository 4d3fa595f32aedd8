#pragma once
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace scenes {

// "GameTimer", the app's clock and scene changer. Every scene that may be the first one of a
// run carries a copy; a copy arriving after the first removes itself in its awake.
engine::SceneObject& AddGameTimer(engine::Scene& scene);
// "AudioManager", which plays its clip on every click; the first copy of a run stays, a later
// one removes itself.
engine::SceneObject& AddAudioManager(engine::Scene& scene, const std::string& clip);
// "TimeTracker", which runs the start-up road, the analytics, play time and tap counting, and
// the cloud copy, and lives on.
engine::SceneObject& AddTimeTracker(engine::Scene& scene);
// "SaveNotice", the banner that tells the player about the save (repaired, paused, resumed).
// Every scene that may be the first one of a run carries a copy; later copies remove themselves.
engine::SceneObject& AddSaveNotice(engine::Scene& scene);

}  // namespace scenes
