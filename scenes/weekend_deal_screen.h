#pragma once
#include "engine/core/scene.h"

namespace scenes {

// The weekend deal of a world: "WeekendDealsHandler" (the first copy lives on; later ones
// remove themselves) and "WeekEndDealPrefab" with its popup in both orientations (four goods
// slots under "StarterPack/Container", "ForOnlyBg", "Timer", Buy and close) and its side
// buttons beside the top bar, each with its countdown; plus the empty `WeekendDeals_IapScript`.
void BuildWeekendDealScreen(engine::Scene& scene);

}  // namespace scenes
