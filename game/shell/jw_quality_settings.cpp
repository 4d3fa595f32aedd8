/*
 * Asks the engine for 30 frames per second on Awake.
 */
#include "game/shell/jw_quality_settings.h"

#include "engine/core/engine.h"

namespace game {

void JwQualitySettings::Awake() { GetEngine().SetTargetFrameRate(kTargetFrameRate); }

}  // namespace game
