#pragma once
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace scenes {

// The loading overlay of a playable scene: "LoadingOverlay" with its landscape and portrait
// copies, each with "ProgressBar/Bg/Fill", drawn above the scene's own canvases.
engine::SceneObject& AddLoadingOverlay(engine::Scene& scene);

}  // namespace scenes
