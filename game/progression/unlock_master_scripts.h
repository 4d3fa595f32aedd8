#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/common/milestone_row.h"
#include "game/progression/milestone_catalogue.h"

namespace game {

class MainGeneratorScript;

// The world's milestone catalogue as the trackers ask for it: the list of the loaded scene's
// family for one generator (0-9) or for all of them (10), and the columns of its rows by kind.
// Every query builds a new list; the trackers ask once, when they are enabled.
class UnlockMasterScripts : public engine::Component {
public:
    // Set by the scene. Without a catalogue (its file did not read) every list is empty.
    engine::Handle<MainGeneratorScript> mainName;
    std::shared_ptr<const MilestoneCatalogue> catalogue;

    std::vector<MilestoneRow> OnGetUnlockList(int32_t numGenerator) const;
    // Levels of every row, in table order.
    std::vector<int32_t> getlevel_Unlock(int32_t numGenerator) const;
    std::vector<int32_t> getLevelDoubleSpeed(int32_t numGenerator) const;
    // The profit rows' levels, factors and target names, entry i of each the same row.
    std::vector<int32_t> getLevelProfitAdd(int32_t numGenerator) const;
    std::vector<double> getProfitToAdd(int32_t numGenerator) const;
    std::vector<std::string> getLevelProfitToGive(int32_t numGenerator) const;

    static bool checkForDoubleSpeed(double num1, double num2) { return IsDoubleSpeedRow(num1, num2); }
    // The generator code (even codes 0-18), "All" (20, 21), "Investor" (22), else "".
    std::string OnCheckName(double numberChecker) const;
    int32_t getLevelUnlocks() const { return 0; }

private:
    std::string SceneName() const;
};

}  // namespace game
