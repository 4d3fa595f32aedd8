#pragma once
#include "engine/bus/message_bus.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/common/orientation_rule.h"

namespace game {

// The loading overlay of a playable scene, in a landscape and a portrait copy: it covers the
// first 5 s after the scene opens, and covers the scene again the moment a scene change starts.
class SceneLoading : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr float kOpeningSeconds = 5.0f;
    // Each copy has a child "ProgressBar/Bg/Fill" with a fill image.
    static constexpr const char* kFillPath = "ProgressBar/Bg/Fill";

    engine::Handle<engine::SceneObject> landScape;
    engine::Handle<engine::SceneObject> portrat;

    // Handler of "OnStartChangeScene"; the target does not matter here.
    void OnExitScene(const engine::Payload& message);
    // Shows the copy for the current orientation and hides the other.
    void OnShowScreen();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine RemoveOpeningOverlay();
    void Show(ScreenCopy copy);

    OrientationFollower m_follower;
    bool m_OnDone = false;
};

}  // namespace game
