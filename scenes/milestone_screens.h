#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/scene.h"

namespace game {
class MoneyManager;
}

namespace scenes {

// The diamonds the all-businesses milestones pay in each world, from data/milestones/diamonds.json:
// the list-11 levels that pay, and the amounts paid first, second ... (equal lengths).
struct MilestoneDiamonds {
    struct World {
        std::vector<int32_t> levels;
        std::vector<int32_t> amounts;
    };
    std::map<std::string, World, std::less<>> worlds;

    static engine::Result<MilestoneDiamonds> Parse(std::string_view text, const std::string& source);
};

// The world's level milestones: the catalogue, the ten per-business trackers and the
// all-businesses tracker under "Unlocks", "Managers/UnlockManager" with the slide-in popup and
// the big reward screen, and the gallery (screen 16) with a page per tracker. Build it after the
// generator cards and before the main screen, which places the gallery by its number. A broken
// table file is logged and the world plays without milestones.
void BuildMilestones(engine::Scene& scene, game::MoneyManager& wallet);

// After the main screen: the counter on the menu's milestones entries, and a refresh of the
// gallery page whenever that entry opens it.
void AttachMilestoneMenu(engine::Scene& scene);

}  // namespace scenes
