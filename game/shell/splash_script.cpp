/*
 * Shows a splash in the copy that fits the screen while the next scene loads. Start empties the
 * bars and, except on the studio splash, begins the load; there OnStartLoadNextScene does it. Both
 * ways go through BeginLoad, whose routine waits out the optional delay and then advances the load
 * and the bars once per frame.
 */
#include "game/shell/splash_script.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "game/common/scene_names.h"
#include "game/common/ui_handles.h"
#include "game/shell/loading_bars.h"

namespace game {

void SplashScript::Start() {
    const engine::Device& device = GetDevice();
    Show(OrientationRule::AtStart(device.orientation(), device.screen()));
    LoadingBars::Fill(loadingBar, 0.0f);
    if (gameObject().scene()->name() != scene_names::sabelton_SplashScreen) BeginLoad();
}

void SplashScript::Update() {
    if (const auto copy = m_follower.Next(GetDevice().orientation(), FlatDevice::CountsAsPortrait)) Show(*copy);
}

void SplashScript::OnStartLoadNextScene() {
    if (m_loadStarted) {
        engine::Log::Warning("splash: the next scene is already loading; the second request is ignored");
        return;
    }
    BeginLoad();
}

void SplashScript::BeginLoad() {
    // Set before the routine starts, so a request during the delay already counts as a second one.
    m_loadStarted = true;
    StartRoutine(AsynchronousLoad(OnGotoScene));
}

engine::Routine SplashScript::AsynchronousLoad(std::string scene) {
    if (delaySceneLoad > 0.0f) co_await engine::WaitSeconds{delaySceneLoad};
    LoadingBars load(GetScenes(), std::move(scene));
    while (load.Pass(loadingBar)) co_await engine::NextFrame();
}

void SplashScript::Show(ScreenCopy copy) {
    SetActive(landScape, copy == ScreenCopy::Landscape);
    SetActive(portrat, copy == ScreenCopy::Portrait);
}

}  // namespace game
