#pragma once

#include "engine/bus/payload.h"
#include "engine/core/object_template.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class ObjectPool;

// Spawns effects from templates: a template whose copies carry RecycleGameObject goes through
// its pool, any other is copied plainly. Each running engine has its own map of pools, which
// holds handles, so a pool gone with its scene reads as missing. A world position is a point on
// the showing canvas; copies and pools live on the "Effects" layer of the loaded scene.
class GameObjectUtil {
public:
    GameObjectUtil() = delete;

    // The copy or pooled instance, active at the position; null when no scene is loaded.
    static engine::SceneObject* Instantiate(engine::Engine& engine, const engine::TemplateRef& prefab, engine::Position position);
    // The template's pool, made in the loaded scene when it has none.
    static ObjectPool* GetObjectPool(engine::Engine& engine, const engine::TemplateRef& prefab);
    // A pooled instance goes back to its pool; anything else is destroyed.
    static void Destroy(engine::SceneObject& object);
    // Forgets every pool of this engine; the pool objects stay with their scene.
    static void clearAll(engine::Engine& engine);
    // How many pools this engine's map holds, live or not.
    static size_t PoolCount(const engine::Engine& engine);

    // Puts an object's centre (its pivot, set to the middle) on a canvas point, whatever its parent.
    static void PlaceAt(engine::SceneObject& object, engine::Position position);
    // The canvas effects draw on now: the showing copy of the "Effects" layer, else the first
    // enabled canvas of the loaded scene; null with neither.
    static engine::SceneObject* Layer(engine::Engine& engine);
};

}  // namespace game
