/*
 * Turns the active scene's upgrade table into parallel lists of costs, amounts and target names.
 * Enabling subscribes to the rebuild message and then sends it, so the first build and later ones
 * share one handler, which announces the finished lists after a delay.
 */
#include "game/progression/angel_upgrade_list.h"

#include "engine/core/scene_manager.h"
#include "game/economy/main_generator_script.h"
#include "game/progression/upgrade_messages.h"

namespace game {
namespace {

constexpr float kAnnounceDelay = 0.5f;

}  // namespace

void AngelUpgradeList::OnEnable() {
    Listen(upgrade_messages::OnUpdateAngelUpgradeList, &AngelUpgradeList::OnStarResetupAll);
    GetBus().Send(upgrade_messages::OnUpdateAngelUpgradeList, engine::Payload(0));
}

std::string AngelUpgradeList::OnCheckName(double numberChecker) const {
    return CatalogueTargetName(numberChecker, Codes(), LevelTargets::Named);
}

const std::vector<std::string>& AngelUpgradeList::Codes() const {
    static const std::vector<std::string> kNone;
    const MainGeneratorScript* generators = mainNAme.Get();
    return generators ? generators->genNames_Code : kNone;
}

void AngelUpgradeList::OnStarResetupAll() {
    const CatalogueTable* table = tables.ForScene(GetScenes().activeSceneName());
    // Without a table for the scene, the lists and the flag stay as they were and nothing is
    // announced.
    if (!table) return;
    cashupgradeMain = *table;
    BuildCatalogueLists(cashupgradeMain, Codes(), LevelTargets::Named, CostUpgrade, profitAdd, profitStringAdd);
    // Raised before the announcement, because the shop ignores a refresh while this is false.
    listsBuilt = true;
    GetBus().Send(upgrade_messages::OnRefreshAngelUpgrades, engine::Payload(0), kAnnounceDelay);
}

}  // namespace game
