#pragma once
#include "engine/core/scene.h"
#include "scenes/settings_data.h"

namespace scenes {

// Screen 6 of a world, "SettingsScreen/LandScape/SettingsPanel" and its portrait copy: the sound
// and music switches, the five link buttons, the version and the credits. The sound
// (`SettingScript`, "SettingsScreen/Sound") and the music (`MusicManager`,
// "SettingsScreen/Music") sit beside the copies, so they work while the screen is closed.
// Build it before the main screen, which places it as screen 6.
void BuildSettingsScreen(engine::Scene& scene, const AudioSettings& audio, const LinkSettings& links);

}  // namespace scenes
