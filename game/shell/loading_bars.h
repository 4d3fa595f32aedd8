#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace engine {
class AsyncOperation;
class SceneManager;
}  // namespace engine

namespace game {

// A scene loaded in the background with its activation held back, and the bars that show it.
// Such a load waits at exactly 0.9, so the bars read progress / 0.9 and are full when it may go.
class LoadingBars {
public:
    static constexpr float kReady = 0.9f;

    // Starts the background load.
    LoadingBars(engine::SceneManager& scenes, std::string sceneName);

    // One frame of the load: fills the bars and, at 0.9, fills them and lets the scene
    // activate. False once the load is done (or could not start); call it once a frame until then.
    bool Pass(const std::vector<engine::Handle<engine::SceneObject>>& bars);

    static float FillFor(float progress);
    // Sets the fill image of every bar object; bars without one are skipped.
    static void Fill(const std::vector<engine::Handle<engine::SceneObject>>& bars, float amount);

private:
    std::shared_ptr<engine::AsyncOperation> m_load;
    std::string m_sceneName;
};

}  // namespace game
