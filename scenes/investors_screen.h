#pragma once
#include "engine/core/scene.h"
#include "scenes/world_parts.h"

namespace scenes {

// The investors screen ("InvestorsScreen", panels "InvestorsPanel" and "InvestorsPanelPort")
// with its claim popups in both orientations, and the world's investor ledger on
// "Managers/InvestorManager", handed on in `parts.investors`.
void BuildInvestorsScreen(engine::Scene& scene, WorldParts& parts);

}  // namespace scenes
