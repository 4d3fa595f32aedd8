#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class AdController;
class AdManagerScript;

// For the scene builders: the ad request entry on a world scene's "Managers/AdManager" (the
// builder then sets its no-video popups)...
AdManagerScript& AttachAdManager(engine::SceneObject& adManager);
// ...and the ad controller with the connectivity flag on "GameTimer".
AdController& AttachAdController(engine::SceneObject& gameTimer);

}  // namespace game
