#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes {

struct WorldParts;

// The launch videos' popup in both orientations, over every screen, and its component beside
// the rooms on "BusinessManager" (`rooms`).
void BuildLaunchPopup(engine::Scene& scene, engine::SceneObject& rooms, const WorldParts& parts);

}  // namespace scenes
