#pragma once

#include "engine/core/scene.h"
#include "scenes/effects_layer.h"
#include "scenes/world_data.h"
#include "scenes/world_parts.h"

namespace scenes {

// The rolling coin ("Bonuses/<copy>/CoinStrip/Coin", BonusController on "Bonuses/Coin") and the
// flying bird ("Bonuses/<copy>/BirdStrip/Bird", FlyingBonusManager on "Bonuses/Bird") with its
// offer and result popups, in both copies. Needs the cards built; a world without bonuses in its
// table gets none.
void BuildBonuses(engine::Scene& scene, const WorldParts& parts, const BonusData& data, const EffectTemplates& effects);

}  // namespace scenes
