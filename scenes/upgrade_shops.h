#pragma once
#include "engine/core/scene.h"
#include "game/progression/upgrade_tables.h"

namespace scenes {

// The upgrade shops of a world on "Upgrades": the cash shop with its catalogue
// ("Upgrades/CashUpgradeManager"), the Godfather shop with its catalogue and confirmation
// ("Upgrades/AngelUpgradeManager"), one card per row of the world's tables in the upgrades
// screen's Cash and Godfathers tabs (both orientations), each tab's buy-all button, and the
// easy-buy buttons on the world view. The generator cards read the shops' sums, and the main
// screen asks the cash shop whether something turned affordable. Build it after the main screen,
// whose tabs it fills, and after the tutorial, whose steps the cash shop reads. Tables from data/upgrades/cash.json and investor.json; a file that fails
// its check is logged with the file and the field, and its shop offers nothing.
void BuildUpgradeShops(engine::Scene& scene);
void BuildUpgradeShops(engine::Scene& scene, const game::UpgradeTables& cash, const game::UpgradeTables& investor);

}  // namespace scenes
