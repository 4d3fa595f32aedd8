#pragma once
#include "engine/core/scene.h"

namespace scenes {

// "LoadScene": every scene change passes through it; it loads the clock's active scene.
void BuildLoadScene(engine::Scene& scene);

}  // namespace scenes
