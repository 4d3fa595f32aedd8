/*
 * Spawns objects from templates and reuses those that carry RecycleGameObject. Instantiate looks
 * up the template's pool in a map keyed by engine; a live pool answers through NextObject,
 * otherwise a copy is built, and if that proves recyclable, GetObjectPool makes a pool that adopts
 * it. Destroy calls Shutdown on a pooled instance instead of removing it, and NextObject restarts
 * inactive ones. Layer picks the canvas and PlaceAt does the positioning.
 */
#include "game/shell/game_object_util.h"

#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/common/object_paths.h"
#include "game/shell/object_pool.h"
#include "game/shell/recycle_game_object.h"

namespace game {
namespace {

struct PoolEntry {
    engine::TemplateRef prefab;  // keeps the key's address from being reused
    engine::Handle<ObjectPool> pool;
};
using PoolMap = std::map<const engine::ObjectTemplate*, PoolEntry>;

std::map<const engine::Engine*, PoolMap>& Pools() {
    static std::map<const engine::Engine*, PoolMap> pools;
    return pools;
}

// Built inactive, so its components wake with the template's values and its place set.
engine::SceneObject& BuildCopy(engine::SceneObject& parent, const engine::ObjectTemplate& prefab) {
    engine::SceneObject& object = parent.AddChild(prefab.name());
    object.SetActive(false);
    prefab.BuildInto(object);
    return object;
}

}  // namespace

// Goes by an object's own active flag, not its parents', and takes the first match in child or
// root order. If no child of the effects object fits, the search falls through to the scene's
// roots.
engine::SceneObject* GameObjectUtil::Layer(engine::Engine& engine) {
    engine::Scene* scene = engine.activeScene();
    if (!scene) return nullptr;
    if (engine::SceneObject* effects = scene->Find(object_paths::Effects)) {
        for (const auto& child : effects->children()) {
            const auto* canvas = child->GetComponent<engine::Canvas>();
            if (canvas && canvas->enabled() && child->activeSelf()) return child.get();
        }
    }
    for (const auto& root : scene->roots()) {
        const auto* canvas = root->GetComponent<engine::Canvas>();
        if (canvas && canvas->enabled() && root->activeSelf() && !root->isDestroyed()) return root.get();
    }
    return nullptr;
}

// With both anchors at the parent's corner, the anchored position is the canvas point less the
// parent's world corner: point (300, 200) under a parent at (100, 50) gives (200, 150). An object
// without a parent gets the point unchanged.
void GameObjectUtil::PlaceAt(engine::SceneObject& object, engine::Position position) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) rect = &object.AddComponent<engine::RectTransform>();
    const engine::Rect parent =
        object.parent() ? engine::RectTransform::WorldRectOf(*object.parent()) : engine::Rect{0.0f, 0.0f, 0.0f, 0.0f};
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({position.x - parent.x, position.y - parent.y});
}

ObjectPool* GameObjectUtil::GetObjectPool(engine::Engine& engine, const engine::TemplateRef& prefab) {
    if (!prefab) return nullptr;
    PoolMap& pools = Pools()[&engine];
    if (auto found = pools.find(prefab.get()); found != pools.end()) {
        // A pool whose object is gone or marked destroyed counts as missing; a new one is then
        // built and takes over the same map entry.
        if (ObjectPool* pool = found->second.pool.Get(); pool && !pool->gameObject().isDestroyed()) return pool;
    }
    engine::SceneObject* layer = Layer(engine);
    if (!layer) return nullptr;
    engine::SceneObject& holder = layer->AddChild(prefab->name() + "ObjectPool");
    holder.AddComponent<engine::RectTransform>().SetStretch();
    auto& pool = holder.AddComponent<ObjectPool>();
    pool.prefab = prefab;
    pools[prefab.get()] = {prefab, pool.GetHandle<ObjectPool>()};
    return &pool;
}

engine::SceneObject* GameObjectUtil::Instantiate(engine::Engine& engine, const engine::TemplateRef& prefab, engine::Position position) {
    if (!prefab) return nullptr;
    engine::SceneObject* layer = Layer(engine);
    if (!layer) return nullptr;
    PoolMap& pools = Pools()[&engine];
    if (auto found = pools.find(prefab.get()); found != pools.end()) {
        if (ObjectPool* pool = found->second.pool.Get(); pool && !pool->gameObject().isDestroyed()) {
            // After a turn of the device the pool follows to the canvas that shows.
            if (pool->gameObject().parent() != layer) pool->gameObject().SetParent(layer);
            RecycleGameObject* instance = pool->NextObject(position);
            return instance ? &instance->gameObject() : nullptr;
        }
    }
    // Whether a template pools shows on its first copy, which then becomes the pool's first instance.
    engine::SceneObject& copy = BuildCopy(*layer, *prefab);
    PlaceAt(copy, position);
    if (auto* recycle = copy.GetComponent<RecycleGameObject>()) {
        ObjectPool* pool = GetObjectPool(engine, prefab);
        // Adoption comes before Restart so that the instance is already under its pool and at its
        // place when it starts.
        pool->Adopt(*recycle);
        recycle->Restart();
        return &copy;
    }
    copy.SetActive(true);
    return &copy;
}

void GameObjectUtil::Destroy(engine::SceneObject& object) {
    if (auto* recycle = object.GetComponent<RecycleGameObject>()) {
        recycle->Shutdown();
        return;
    }
    object.Destroy();
}

// Dropping the entries also drops their template references; the next Instantiate of a recyclable
// template then makes a new pool.
void GameObjectUtil::clearAll(engine::Engine& engine) { Pools().erase(&engine); }

size_t GameObjectUtil::PoolCount(const engine::Engine& engine) {
    // A find, unlike [], adds no empty map for an engine that has none.
    const auto found = Pools().find(&engine);
    return found == Pools().end() ? 0 : found->second.size();
}

// The loop has no early exit: each inactive instance is moved to the position, and the last of
// them in the list is restarted. With A active and B and C inactive, B and C both move and C is
// returned. If none is inactive, a new one is built.
RecycleGameObject* ObjectPool::NextObject(engine::Position position) {
    RecycleGameObject* chosen = nullptr;
    for (const auto& handle : poolInstances) {
        RecycleGameObject* instance = handle.Get();
        if (!instance || instance->gameObject().activeSelf()) continue;
        GameObjectUtil::PlaceAt(instance->gameObject(), position);
        chosen = instance;
    }
    if (!chosen) chosen = CreateInstance(position);
    if (chosen) chosen->Restart();
    return chosen;
}

RecycleGameObject* ObjectPool::CreateInstance(engine::Position position) {
    if (!prefab) return nullptr;
    engine::SceneObject& copy = BuildCopy(gameObject(), *prefab);
    GameObjectUtil::PlaceAt(copy, position);
    auto* recycle = copy.GetComponent<RecycleGameObject>();
    if (!recycle) {
        copy.Destroy();
        return nullptr;
    }
    poolInstances.push_back(recycle->GetHandle<RecycleGameObject>());
    return recycle;
}

void ObjectPool::Adopt(RecycleGameObject& instance) {
    engine::SceneObject& object = instance.gameObject();
    // Measured before the change of parent, since the same local position means another canvas
    // point under the new one.
    const engine::Rect at = engine::RectTransform::WorldRectOf(object);
    object.SetParent(&gameObject());
    // Keep the pivot where it was on the canvas.
    const auto* rect = object.GetComponent<engine::RectTransform>();
    const engine::Vec2 pivot = rect ? rect->pivot() : engine::Vec2{0.5f, 0.5f};
    // Turns the rectangle back into its pivot point: x 100, width 40 and pivot 0.5 give 120, which
    // PlaceAt then converts to the pool's coordinates.
    GameObjectUtil::PlaceAt(object, {at.x + pivot.x * at.w, at.y + pivot.y * at.h, 0.0f});
    poolInstances.push_back(instance.GetHandle<RecycleGameObject>());
}

}  // namespace game
