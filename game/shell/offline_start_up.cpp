/*
 * Waits in a coroutine, then asks the camera's splash component to load the next scene; without
 * one it logs a warning and stays.
 */
#include "game/shell/offline_start_up.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/common/object_paths.h"
#include "game/shell/splash_script.h"

namespace game {

void OfflineStartUp::Start() { StartRoutine(EnterGame()); }

engine::Routine OfflineStartUp::EnterGame() {
    co_await engine::WaitSeconds{kEnterAfterSeconds};
    // Looked up after the wait, so no object pointer is held across it.
    engine::SceneObject* camera = FindObject(object_paths::MainCamera);
    SplashScript* splash = camera ? camera->GetComponent<SplashScript>() : nullptr;
    if (!splash) {
        engine::Log::Warning("start-up: no splash on \"Main Camera\" to enter the game from");
        co_return;
    }
    splash->OnStartLoadNextScene();
}

}  // namespace game
