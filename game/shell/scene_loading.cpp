/*
 * Covers the scene with the overlay copy that fits the screen, and lifts it when the opening wait
 * ends. Start shows a copy and starts the timed removal; until that sets m_OnDone, Update swaps
 * the copies when the device turns. A scene-change message shows the overlay again, by the start
 * rule rather than the follower.
 */
#include "game/shell/scene_loading.h"

#include <string>

#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "game/common/message_names.h"

namespace game {

void SceneLoading::OnEnable() {
    m_OnDone = false;
    Listen(messages::OnStartChangeScene, &SceneLoading::OnExitScene);
}

void SceneLoading::Start() {
    m_OnDone = false;
    OnShowScreen();
    StartRoutine(RemoveOpeningOverlay());
}

void SceneLoading::Update() {
    if (m_OnDone) return;
    if (const auto copy = m_follower.Next(GetDevice().orientation(), FlatDevice::CountsAsPortrait)) Show(*copy);
}

void SceneLoading::OnExitScene(const engine::Payload& /*message*/) { OnShowScreen(); }

void SceneLoading::OnShowScreen() {
    const engine::Device& device = GetDevice();
    Show(OrientationRule::AtStart(device.orientation(), device.screen()));
}

engine::Routine SceneLoading::RemoveOpeningOverlay() {
    co_await engine::WaitSeconds{kOpeningSeconds};
    // Set before the copies are hidden, so that a later turn cannot make Update show the overlay
    // again.
    m_OnDone = true;
    for (const auto* copy : {&landScape, &portrat}) {
        engine::SceneObject* object = copy->Get();
        if (!object) continue;
        if (engine::SceneObject* fill = object->Find(kFillPath)) {
            if (auto* image = fill->GetComponent<engine::Image>()) image->SetFillAmount(0.0f);
        }
        object->SetActive(false);
    }
}

void SceneLoading::Show(ScreenCopy copy) {
    if (engine::SceneObject* landscape = landScape.Get()) landscape->SetActive(copy == ScreenCopy::Landscape);
    if (engine::SceneObject* portrait = portrat.Get()) portrait->SetActive(copy == ScreenCopy::Portrait);
}

}  // namespace game
