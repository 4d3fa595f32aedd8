#pragma once
#include "engine/core/scene.h"
#include "game/economy/generator_catalogue.h"

namespace game {
class GeneratorScript;
class MainGeneratorScript;
class MoneyManager;
}  // namespace game

namespace scenes {

// The generator cards of a world, read from data/generators/<world>.json: "Generators" with
// the catalogue, "Generators/LandScape" with card i as child i (two columns of five) and the
// portrait copy in one scrolling column "Generators/Portrait/ScrollPort/ContentPort", every
// portrait element named as its landscape twin plus "Port". A table that fails its check is
// logged as an error with the file and the field, and the world has no cards; so has a world
// without a table (a warning).
game::MainGeneratorScript* BuildGeneratorCards(engine::Scene& scene, game::MoneyManager& wallet);
// A catalogue row's authored values on card `index`: level, lock, profit, prices, cycle, colours.
void SetAuthoredValues(game::GeneratorScript& card, const game::AuthoredGenerator& g, int index);
// The same from a catalogue already read.
game::MainGeneratorScript* BuildGeneratorCards(engine::Scene& scene, game::MoneyManager& wallet, const game::GeneratorCatalogue& catalogue);

}  // namespace scenes
