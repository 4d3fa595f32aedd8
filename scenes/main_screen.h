#pragma once

#include "engine/core/scene.h"
#include "scenes/stats_screen.h"
#include "scenes/world_parts.h"

namespace scenes {

// The main screen of a world, on "Managers/GameManager" and "Managers/StatsObject": the
// fifteen screens by number, the menu (a side bar opened by the menu button in landscape, a
// bottom bar with a menu panel in portrait) with its six badge dots, the buy-mode button, the
// three tabs of the upgrades screen, the offline-earnings screen and its doubled popup, the
// shop with the special offer, and the stats screen. Build it after every other part of the
// world: screens that other builders made ("ManagersScreen" ...) are placed by number, and the
// numbers nobody built yet get a named panel of their own that their feature fills later.
void BuildMainScreen(engine::Scene& scene, const WorldParts& parts);
void BuildMainScreen(engine::Scene& scene, const WorldParts& parts, const StatsTexts& texts);
// Puts each open menu back over everything later builders added to the world view (the tip,
// the easy-buy buttons), the portrait bottom bar still over the menu's dim. Call it last.
void RaiseMainMenus(engine::Scene& scene);

}  // namespace scenes
