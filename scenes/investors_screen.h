#pragma once
#include "engine/core/scene.h"

namespace scenes {

// The investors screen ("InvestorsScreen", panels "InvestorsPanel" and "InvestorsPanelPort")
// with its claim popups in both orientations, and the world's investor ledger on
// "Managers/InvestorManager". Needs the wallet built first.
void BuildInvestorsScreen(engine::Scene& scene);

}  // namespace scenes
