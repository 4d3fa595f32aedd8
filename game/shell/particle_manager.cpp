/*
 * Turns each "OnParticle" message into a GameObjectUtil::Instantiate call at the position it
 * carries, and calls clearAll when disabled.
 */
#include "game/shell/particle_manager.h"

#include "game/common/message_names.h"
#include "game/shell/game_object_util.h"

namespace game {

void ParticleManager::Awake() { Listen(messages::OnParticle, &ParticleManager::OnParticle); }

void ParticleManager::OnParticle(engine::Position position) { GameObjectUtil::Instantiate(GetEngine(), prefabs, position); }

void ParticleManager::OnDisable() { GameObjectUtil::clearAll(GetEngine()); }

}  // namespace game
