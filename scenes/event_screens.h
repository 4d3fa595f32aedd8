#pragma once

namespace engine {
class Scene;
}
namespace game {
class BusinessManagerScriptNew;
}

namespace scenes {

struct WorldParts;

// An event world's own screens, both orientations: the event's timer in the top bar, the end
// popup that leads home, the pack's offer popup and button ("EventIAP"), and the other events'
// buttons in the Empire popup's events tab ("EventHandler"). After the Empire popup.
void BuildEventScreens(engine::Scene& scene, const WorldParts& parts, game::BusinessManagerScriptNew& rooms);

}  // namespace scenes
