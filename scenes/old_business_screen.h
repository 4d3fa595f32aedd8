#pragma once
#include "engine/core/scene.h"
#include "scenes/world_data.h"
#include "scenes/world_parts.h"

namespace scenes {

// The old business screen on "OldBusinessManager": a launcher beside the top bar opens a panel
// with two tabs, the businesses ("Resort", "OldSchool") and an events page.
void BuildOldBusinessScreen(engine::Scene& scene, const WorldParts& parts, const OldBusinessData& data);

}  // namespace scenes
