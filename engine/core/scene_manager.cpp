/*
 * Maps scene names to builder functions and decides when a built scene takes over. LoadScene only
 * stores a name, which Step later builds and swaps in; LoadSceneAsync builds at once, and Step
 * then counts frames before the swap. Both paths end in Engine::ReplaceScene, reached at most once
 * per Step.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) { m_builders[std::move(name)] = std::move(builder); }

// The map's transparent comparator lets find take the string_view without building a string.
bool SceneManager::IsRegistered(std::string_view name) const { return m_builders.find(name) != m_builders.end(); }

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : m_builders) names.push_back(name);
    return names;
}

const std::string& SceneManager::activeSceneName() const {
    static const std::string none;
    const Scene* scene = m_engine.activeScene();
    return scene ? scene->name() : none;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
    auto it = m_builders.find(name);
    if (it == m_builders.end()) return nullptr;
    auto scene = std::make_unique<Scene>(m_engine, name);
    it->second(*scene);
    return scene;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("cannot load scene '" + std::string(name) + "': no scene of that name is registered");
        return false;
    }
    m_pendingLoad = std::string(name);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->m_sceneName = std::string(name);
    if (!IsRegistered(name)) {
        Log::Error("cannot load scene '" + std::string(name) + "' in the background: no scene of that name is registered");
        op->m_failed = true;
        return op;
    }
    // The whole builder runs inside this call; the frames counted in Step only pace the progress.
    op->m_staged = Build(op->m_sceneName);
    m_async.push_back(op);
    return op;
}

void SceneManager::Step() {
    if (!m_pendingLoad.empty()) {
        // Taken out before Build, so a LoadScene call made by the builder waits for the next Step
        // instead of being wiped.
        const std::string name = std::move(m_pendingLoad);
        m_pendingLoad.clear();
        // A direct load supersedes background loads still in progress.
        for (auto& op : m_async) op->m_failed = true;
        m_async.clear();
        if (auto scene = Build(name)) m_engine.ReplaceScene(std::move(scene));
        return;
    }
    for (size_t i = 0; i < m_async.size(); ++i) {
        auto op = m_async[i];
        if (op->m_progress < 0.9f) {
            ++op->m_framesLoading;
            // With 9 load frames the first step gives 0.1 and the ninth the exact 0.9f, which ends
            // this branch; activation comes on the tenth step at the earliest.
            op->m_progress = op->m_framesLoading >= m_loadFrames
                                 ? 0.9f
                                 : 0.9f * static_cast<float>(op->m_framesLoading) / static_cast<float>(m_loadFrames);
            continue;
        }
        if (op->allowSceneActivation) {
            // The local op keeps the operation alive after the erase.
            m_async.erase(m_async.begin() + static_cast<std::ptrdiff_t>(i));
            op->m_progress = 1.0f;
            op->m_done = true;
            m_engine.ReplaceScene(std::move(op->m_staged));
            return;  // one activation per frame
        }
    }
}

}  // namespace engine
