/*
 * Switches a pooled object on and off and passes that on to its components that implement IRecyle.
 * Awake gathers them, and Update hands the object to GameObjectUtil::Destroy when its effect ends.
 */
#include "game/shell/recycle_game_object.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/particle_system.h"
#include "game/shell/game_object_util.h"
#include "game/shell/glyx_anim_bonus.h"
#include "game/shell/i_recyle.h"

namespace game {

void RecycleGameObject::Awake() {
    recycleComponents.clear();
    for (const auto& component : gameObject().components()) {
        // These pointers are borrowed: the components belong to the object.
        if (auto* part = dynamic_cast<IRecyle*>(component.get())) recycleComponents.push_back(part);
    }
}

void RecycleGameObject::Restart() {
    // Activation comes first, so the parts restart on an active object.
    gameObject().SetActive(true);
    for (IRecyle* part : recycleComponents) part->Restart();
}

void RecycleGameObject::Shutdown() {
    gameObject().SetActive(false);
    for (IRecyle* part : recycleComponents) part->Shutdown();
}

void RecycleGameObject::ClearRecycle() { engine::Log::Info("clear recycle"); }

void RecycleGameObject::Update() {
    engine::SceneObject& object = gameObject();
    // An object without a particle system skips this check and relies on the floating text's
    // isStopped.
    if (const auto* particles = object.GetComponent<engine::ParticleSystem>(); particles && !particles->isPlaying()) {
        GameObjectUtil::Destroy(object);
    }
    if (const auto* text = object.GetComponent<GlyxAnimBonus>(); text && text->isStopped) GameObjectUtil::Destroy(object);
}

}  // namespace game
