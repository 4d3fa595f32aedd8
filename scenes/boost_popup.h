#pragma once
#include "engine/core/scene.h"
#include "scenes/world_parts.h"

namespace scenes {

// The ad profit boost of a world: its component on "TimeManager", the boost popup
// ("BoostPopup", panels "BoostPanel" and "BoostPanelPort": countdown, offer, videos left, the
// watch button or, with no video left today, the continue button) and the boost's countdown
// and factor on the main screen. The boost is handed on in `parts.boost`.
void BuildBoostPopup(engine::Scene& scene, WorldParts& parts);

}  // namespace scenes
