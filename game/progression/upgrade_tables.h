#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "game/common/catalogue_row.h"

namespace game {

// The five tables of one upgrade catalogue (cash or Godfathers), one per world, as authored in
// data/upgrades/cash.json and data/upgrades/investor.json.
struct UpgradeTables {
    CatalogueTable cashupgradeEarth;      // "MainScene"
    CatalogueTable cashupgradeMoon;       // "Las Vegas"
    CatalogueTable cashupgradeMars;       // "Chicago"
    CatalogueTable cashupgradeJapan;      // "JapanEvent" and "RussiaEvent"
    CatalogueTable cashupgradeChinaTown;  // "ChinatownEvent"

    // The table of the loaded scene, or nullptr for a scene that sells no upgrades; an empty
    // table (its file did not read) counts as none.
    const CatalogueTable* ForScene(std::string_view scene) const;

    // Every table must be there, each a list of [price, target code, amount] rows of finite
    // numbers with a price above 0; a failure names the file and the field's path.
    static engine::Result<UpgradeTables> Parse(std::string_view text, std::string_view fileName);
};

// The parallel lists a catalogue builds from its table, one entry per row in table order:
// prices, amounts (the cash catalogue holds them as 32-bit floats) and target names.
template <class Amount>
void BuildCatalogueLists(const CatalogueTable& table, const std::vector<std::string>& genCodes, LevelTargets levels,
                         std::vector<double>& prices, std::vector<Amount>& amounts, std::vector<std::string>& targets) {
    prices.clear();
    amounts.clear();
    targets.clear();
    for (const CatalogueRow& row : table) {
        prices.push_back(row.price);
        amounts.push_back(static_cast<Amount>(row.amount));
        targets.push_back(CatalogueTargetName(row.targetCode, genCodes, levels));
    }
}

}  // namespace game
