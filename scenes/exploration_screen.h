#pragma once
#include "engine/core/scene.h"
#include "scenes/exploration_data.h"
#include "scenes/world_data.h"
#include "scenes/world_parts.h"

namespace scenes {

// "Viru Zarurudevu" in a world: "Exploration" with the mission controller, its multiplier and
// its tutorial, the walking street on its always-active child "Exploration/Street"; the screen
// "ExplorationScreen/LandScape/ExplorationPanel" and ".../Portrait/ExplorationPanelPort"
// (children 0 backdrop, 1 "ExitBtn", 2 intro, 3 mission view, 4 list), its message popups and
// reward screens; the entry buttons "ExplorationScreen/MainLandScape/ExplorationBtn" and
// ".../MainPortrait/ExplorationBtnPort" (child 1 the multiplier badge) and the tutorial's
// bubbles. Build it after the cards, whose production the time warp pays.
void BuildExplorations(engine::Scene& scene, const WorldParts& parts);
void BuildExplorations(engine::Scene& scene, const WorldParts& parts, const ExplorationData& data);
// The older "Quenlix" screen in its place, on the same paths with the cards "RareItem" and
// "CommonItem", no reward screens and no tutorial; the rising ground on "Exploration/Street"
// and the "Main Camera" that opening the screen turns to perspective.
void BuildOldExplorations(engine::Scene& scene, const WorldParts& parts, const OldExplorationData& data);

}  // namespace scenes
