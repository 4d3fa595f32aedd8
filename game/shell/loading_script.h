#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/common/orientation_rule.h"

namespace game {

// The loading scene "LoadScene": loads the scene the clock on "GameTimer" names as active, in
// the background with its bars, and lets it activate when it is ready.
class LoadingScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    engine::Handle<engine::SceneObject> landPanel;
    engine::Handle<engine::SceneObject> loadObjPort;
    std::vector<engine::Handle<engine::SceneObject>> loadingBar;
    // The scene being loaded, copied from the clock when enabled.
    std::string nameScene;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine LoadActiveScene(std::string scene);
    void Show(ScreenCopy copy);
};

}  // namespace game
