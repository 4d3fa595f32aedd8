#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/common/orientation_rule.h"

namespace game {

// A splash screen that loads the next scene in the background and fills its bars. The studio
// splash ("sabelton_SplashScreen", on "Main Camera") waits until the start-up calls
// OnStartLoadNextScene; any other splash starts its load at once.
class SplashScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    std::string OnGotoScene;
    float delaySceneLoad = 0.0f;
    engine::Handle<engine::SceneObject> portrat;
    engine::Handle<engine::SceneObject> landScape;
    std::vector<engine::Handle<engine::SceneObject>> loadingBar;

    // Starts the load of OnGotoScene; a load already started makes a later call do nothing.
    void OnStartLoadNextScene();
    engine::Routine AsynchronousLoad(std::string scene);

protected:
    void Start() override;
    void Update() override;

private:
    void Show(ScreenCopy copy);
    void BeginLoad();

    OrientationFollower m_follower;
    bool m_loadStarted = false;
};

}  // namespace game
