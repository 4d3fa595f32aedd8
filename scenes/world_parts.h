#pragma once

namespace engine {
class SceneObject;
}
namespace game {
class AdManagerScript;
class InvestorManager;
class MainGeneratorScript;
class MoneyManager;
class TimeManager;
}  // namespace game

namespace scenes {

// What the builders of a world hand on to the ones after them. BuildWorldScene fills it in the
// order it builds; a part a world does not have stays null, and a builder that needs it leaves
// its screen out.
struct WorldParts {
    engine::SceneObject& managers;  // "Managers"
    game::MoneyManager& wallet;
    game::AdManagerScript* ads = nullptr;
    engine::SceneObject* hud = nullptr;  // the top bar's canvases, landscape and portrait
    engine::SceneObject* hudPort = nullptr;
    game::MainGeneratorScript* catalogue = nullptr;  // on the cards, once built
    game::InvestorManager* investors = nullptr;
    game::TimeManager* boost = nullptr;
};

}  // namespace scenes
