#pragma once

namespace engine {
class Scene;
}
namespace game {
class BusinessManagerScriptNew;
}

namespace scenes {

struct WorldParts;

// "BusinessManager" with the Empire popup (screen 5, "EmpireScreen") in both orientations:
// the rooms tab with Las Vegas, Chicago and home, the events tab, the watch button. Before the
// main screen, which places the popup as its screen 5.
game::BusinessManagerScriptNew& BuildEmpirePopup(engine::Scene& scene, const WorldParts& parts);

// The menu's Empire entries open the popup; after the main screen.
void AttachEmpireEntries(engine::Scene& scene, game::BusinessManagerScriptNew& rooms);

}  // namespace scenes
