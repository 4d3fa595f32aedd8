#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/common/catalogue_row.h"
#include "game/progression/upgrade_tables.h"

namespace game {

class MainGeneratorScript;

// The world's catalogue of one-time cash upgrades: picks the loaded scene's table and turns it
// into the lists the cash-upgrade shop builds its cards from, 0.5 s after it is enabled.
class UpgradeMasterScript : public engine::Component {
public:
    // Set by the scene.
    engine::Handle<MainGeneratorScript> mainNAme;
    UpgradeTables tables;

    // Built from the selected table, one entry per row in table order.
    CatalogueTable cashupgradeMain;
    std::vector<double> CostUpgrade;
    std::vector<float> profitAdd;  // amounts held as 32-bit floats
    std::vector<std::string> profitStringAdd;
    // The lists above were built in this scene.
    bool listsBuilt = false;

    // The target name of a row's code (see CatalogueTargetName); level codes name nothing here.
    std::string OnCheckName(double code) const;
    // Handler of "OnUpdateUpgradeList": selects the table, builds the lists and announces them.
    void OnStarResetupAll();

protected:
    void OnEnable() override;

private:
    // The world's generator codes by position; none while the generator catalogue is missing.
    const std::vector<std::string>& Codes() const;
};

}  // namespace game
