#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;

// A background scene load. Progress climbs to 0.9 while the scene is prepared; with
// activation held back it stays at exactly 0.9f and isDone stays false.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool failed() const { return m_failed; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return m_sceneName; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    std::unique_ptr<Scene> m_staged;
    float m_progress = 0.0f;
    int m_framesLoading = 0;
    bool m_done = false;
    bool m_failed = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine) : m_engine(engine) {}
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> RegisteredNames() const;

    // Replaces the loaded scene at the next scene-activation step; the last request wins.
    // An unknown name logs and changes nothing; returns whether the request was taken.
    bool LoadScene(std::string_view name);
    // Prepares the scene over a few frames while the current one keeps running.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    // The loaded scene's name ("" before the first load).
    const std::string& activeSceneName() const;

    // Frames a background load takes to reach 0.9 (tests slow it down to watch the bars).
    void SetLoadFrames(int frames) { m_loadFrames = frames < 1 ? 1 : frames; }
    int loadFrames() const { return m_loadFrames; }

private:
    friend class Engine;
    // Runs at the start of a frame: applies a pending load, advances background loads.
    void Step();
    std::unique_ptr<Scene> Build(const std::string& name);

    Engine& m_engine;
    std::map<std::string, Builder, std::less<>> m_builders;
    std::string m_pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> m_async;
    int m_loadFrames = 9;
};

}  // namespace engine
