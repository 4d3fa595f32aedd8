/*
 * Answers queries about the milestone rows of one generator list by filtering the catalogue's
 * selection for the current scene. Each getter starts from OnGetUnlockList and keeps the table
 * order, which is what lets callers pair the profit levels, factors and target names by index. Row
 * codes become target names in OnCheckName, which relies on the order of the generator codes in
 * the main generator script.
 */
#include "game/progression/unlock_master_scripts.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/economy/main_generator_script.h"

namespace game {
namespace {

int32_t LevelOf(const MilestoneRow& row) { return static_cast<int32_t>(row.level); }

// std::to_string writes six decimals, so 2.500000 is cut to "2.5", and 20.000000 first to "20."
// and then to "20". The zeros before the point are kept because the search stops at the point.
std::string Number(double v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string UnlockMasterScripts::SceneName() const {
    const engine::Scene* scene = gameObject().scene();
    return scene ? scene->name() : std::string();
}

std::vector<MilestoneRow> UnlockMasterScripts::OnGetUnlockList(int32_t numGenerator) const {
    if (!catalogue) return {};
    return catalogue->Select(SceneName(), numGenerator);
}

std::vector<int32_t> UnlockMasterScripts::getlevel_Unlock(int32_t numGenerator) const {
    const std::vector<MilestoneRow> rows = OnGetUnlockList(numGenerator);
    const std::string count = "Unlockslevel_Unlock_.GetLength(0) " + std::to_string(rows.size());
    // List 10 is the all-generators list, and only its queries are logged.
    const bool allGenerators = numGenerator == 10;
    if (allGenerators) engine::Log::Info(count);
    std::vector<int32_t> levels;
    levels.reserve(rows.size());
    for (const MilestoneRow& row : rows) {
        if (allGenerators) engine::Log::Info(count);
        levels.push_back(LevelOf(row));
    }
    return levels;
}

std::vector<int32_t> UnlockMasterScripts::getLevelDoubleSpeed(int32_t numGenerator) const {
    std::vector<int32_t> levels;
    for (const MilestoneRow& row : OnGetUnlockList(numGenerator)) {
        if (KindOf(row) == MilestoneKind::DoubleSpeed) levels.push_back(LevelOf(row));
    }
    return levels;
}

std::vector<int32_t> UnlockMasterScripts::getLevelProfitAdd(int32_t numGenerator) const {
    std::vector<int32_t> levels;
    for (const MilestoneRow& row : OnGetUnlockList(numGenerator)) {
        if (KindOf(row) == MilestoneKind::Profit) levels.push_back(LevelOf(row));
    }
    return levels;
}

std::vector<double> UnlockMasterScripts::getProfitToAdd(int32_t numGenerator) const {
    std::vector<double> values;
    for (const MilestoneRow& row : OnGetUnlockList(numGenerator)) {
        // The filter has to stay the same as in getLevelProfitAdd and getLevelProfitToGive, or
        // entry i of the three lists would no longer come from one row.
        if (KindOf(row) == MilestoneKind::Profit) values.push_back(row.value);
    }
    return values;
}

std::vector<std::string> UnlockMasterScripts::getLevelProfitToGive(int32_t numGenerator) const {
    std::vector<std::string> names;
    for (const MilestoneRow& row : OnGetUnlockList(numGenerator)) {
        const MilestoneKind kind = KindOf(row);
        if (numGenerator == 4) {
            engine::Log::Info(OnCheckName(row.code) + " " + (kind == MilestoneKind::DoubleSpeed ? "True" : "False"));
            engine::Log::Info(Number(row.code) + " " + Number(row.value));
        }
        // A code without a name still adds an empty string, so the list keeps its length and its
        // pairing.
        if (kind == MilestoneKind::Profit) names.push_back(OnCheckName(row.code));
    }
    return names;
}

std::string UnlockMasterScripts::OnCheckName(double numberChecker) const {
    // 20 to 22 are handled first because the range check below would turn them away.
    if (numberChecker == 20.0 || numberChecker == 21.0) return "All";
    if (numberChecker == 22.0) return "Investor";
    // Fractions, odd codes and NaN also end here with an empty name.
    if (numberChecker < 0.0 || numberChecker > 18.0 || numberChecker != std::floor(numberChecker) || std::fmod(numberChecker, 2.0) != 0.0) {
        return "";
    }
    const MainGeneratorScript* generators = mainName.Get();
    if (!generators) return "";
    // Even codes step through the generators, so code 6 gives position 3.
    const auto position = static_cast<size_t>(numberChecker / 2.0);
    return position < generators->genNames_Code.size() ? generators->genNames_Code[position] : std::string();
}

}  // namespace game
