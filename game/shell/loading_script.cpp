/*
 * Runs the loading screen: OnEnable picks the layout, takes the target scene's name from the clock
 * and starts a coroutine that polls LoadingBars once a frame. Update meanwhile keeps the visible
 * layout in step with the device's orientation.
 */
#include "game/shell/loading_script.h"

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "game/common/object_paths.h"
#include "game/common/orientation_rule.h"
#include "game/common/ui_handles.h"
#include "game/economy/timer_singleton.h"
#include "game/shell/loading_bars.h"

namespace game {

void LoadingScript::OnEnable() {
    const engine::Device& device = GetDevice();
    // Done before the clock is looked up, so a layout shows even when the load can't start.
    Show(OrientationRule::AtStart(device.orientation(), device.screen()));
    const engine::SceneObject* gameTimer = FindObject(object_paths::GameTimer);
    const TimerSingleton* clock = gameTimer ? gameTimer->GetComponent<TimerSingleton>() : nullptr;
    if (!clock) {
        engine::Log::Error("LoadScene: no clock on \"GameTimer\" names the scene to load");
        return;
    }
    nameScene = clock->ActiveScene;
    LoadingBars::Fill(loadingBar, 0.0f);
    StartRoutine(LoadActiveScene(nameScene));
}

void LoadingScript::Update() {
    // Applied every frame; a device lying flat keeps the copy it has.
    const auto copy = OrientationRule::EachFrame(GetDevice().orientation(), FlatDevice::KeepsCopy);
    if (copy) Show(*copy);
}

// The name is taken by value because the coroutine outlives the call that starts it; LoadingBars
// likewise lives in the coroutine until Pass returns false.
engine::Routine LoadingScript::LoadActiveScene(std::string scene) {
    co_await engine::NextFrame();
    LoadingBars load(GetScenes(), std::move(scene));
    while (load.Pass(loadingBar)) co_await engine::NextFrame();
}

void LoadingScript::Show(ScreenCopy copy) {
    SetActive(landPanel, copy == ScreenCopy::Landscape);
    SetActive(loadObjPort, copy == ScreenCopy::Portrait);
}

}  // namespace game
