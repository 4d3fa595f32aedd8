#pragma once

#include "engine/core/scene.h"
#include "scenes/world_parts.h"

namespace scenes {

// The earnings ticker, "Ticker/LandScape/Strip" under the top bar and "Ticker/Portrait/Strip"
// above the cards, each a clipping strip with its two line copies and a "News" label whose
// colour changes now and then. Needs the cards built.
void BuildEarningsTicker(engine::Scene& scene, const WorldParts& parts);

}  // namespace scenes
