#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Engine;

// Owns a tree of scene objects. A scene is built first, then goes live: only a live
// scene's components receive lifecycle calls.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    Engine& GetEngine() const { return m_engine; }
    bool live() const { return m_live; }

    SceneObject& CreateObject(std::string name);
    // "Managers/MoneyManager": the first segment names a root object.
    SceneObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }

    template <class T>
    T* FindComponent() const {
        for (const auto& root : m_roots) {
            if (root->isDestroyed()) continue;
            if (auto* t = root->GetComponentInChildren<T>(true)) return t;
        }
        return nullptr;
    }

private:
    friend class Engine;
    friend class SceneObject;

    std::unique_ptr<SceneObject> Detach(SceneObject* root);
    void Adopt(std::unique_ptr<SceneObject> root);

    Engine& m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    bool m_live = false;
};

}  // namespace engine
