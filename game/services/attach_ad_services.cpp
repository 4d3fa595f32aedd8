/*
 * Puts the ad components on objects the scene builders pass in and returns the main one by
 * reference, so the builder can go on setting it up.
 */
#include "game/services/attach_ad_services.h"

#include "engine/core/scene_object.h"
#include "game/services/ad_controller.h"
#include "game/services/ad_manager_script.h"
#include "game/services/net_work_check.h"

namespace game {

AdManagerScript& AttachAdManager(engine::SceneObject& adManager) { return adManager.AddComponent<AdManagerScript>(); }

AdController& AttachAdController(engine::SceneObject& gameTimer) {
    AdController& controller = gameTimer.AddComponent<AdController>();
    gameTimer.AddComponent<NetWorkCheck>();
    return controller;
}

}  // namespace game
