/*
 * Turns the active scene's upgrade table into parallel lists of cost, amount and target name, then
 * announces them to the shop. Enabling starts this through a delayed message to itself, so the
 * same handler also serves later requests to rebuild.
 */
#include "game/progression/upgrade_master_script.h"

#include "engine/core/scene_manager.h"
#include "game/economy/main_generator_script.h"
#include "game/progression/upgrade_messages.h"

namespace game {
namespace {

// The two delays add up: the shop hears of the lists about 1 s after this component is enabled.
constexpr float kBuildDelay = 0.5f;
constexpr float kAnnounceDelay = 0.5f;

}  // namespace

void UpgradeMasterScript::OnEnable() {
    Listen(upgrade_messages::OnUpdateUpgradeList, &UpgradeMasterScript::OnStarResetupAll);
    GetBus().Send(upgrade_messages::OnUpdateUpgradeList, engine::Payload(0), kBuildDelay);
}

std::string UpgradeMasterScript::OnCheckName(double code) const { return CatalogueTargetName(code, Codes(), LevelTargets::Ignored); }

const std::vector<std::string>& UpgradeMasterScript::Codes() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<std::string> kNone;
    const MainGeneratorScript* generators = mainNAme.Get();
    return generators ? generators->genNames_Code : kNone;
}

void UpgradeMasterScript::OnStarResetupAll() {
    const CatalogueTable* table = tables.ForScene(GetScenes().activeSceneName());
    // A scene without a table builds no lists and sends no announcement.
    if (!table) return;
    cashupgradeMain = *table;
    BuildCatalogueLists(cashupgradeMain, Codes(), LevelTargets::Ignored, CostUpgrade, profitAdd, profitStringAdd);
    // Set before the announcement, because the shop ignores it while this is false.
    listsBuilt = true;
    GetBus().Send(upgrade_messages::OnSetupCashUpgrade, engine::Payload(0), kAnnounceDelay);
}

}  // namespace game
