#pragma once
#include "engine/core/scene_manager.h"

// Registers every scene of the game: the two splashes, "LoadScene" and one world scene for
// each world file in the data folder's worlds/ (a file that fails its check is logged with
// the file and the field, and its world is left out).
void RegisterAllScenes(engine::SceneManager& sceneManager);
