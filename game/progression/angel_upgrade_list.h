#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/common/catalogue_row.h"
#include "game/progression/upgrade_tables.h"

namespace game {

class MainGeneratorScript;

// The world's catalogue of Godfather upgrades: picks the loaded scene's table while it is being
// enabled and tells the investor-upgrade shop 0.5 s later.
class AngelUpgradeList : public engine::Component {
public:
    // Set by the scene.
    engine::Handle<MainGeneratorScript> mainNAme;
    UpgradeTables tables;

    // Built from the selected table, one entry per row in table order.
    CatalogueTable cashupgradeMain;
    std::vector<double> CostUpgrade;
    std::vector<double> profitAdd;
    std::vector<std::string> profitStringAdd;
    // The lists above were built in this scene.
    bool listsBuilt = false;

    // The target name of a row's code (see CatalogueTargetName), level codes included.
    std::string OnCheckName(double numberChecker) const;
    // Handler of "OnUpdateAngelUpgradeList": selects the table, builds the lists and announces them.
    void OnStarResetupAll();

protected:
    void OnEnable() override;

private:
    // The world's generator codes by position; none while the generator catalogue is missing.
    const std::vector<std::string>& Codes() const;
};

}  // namespace game
