/*
 * Owns a scene's root objects through unique_ptr, so a root changes scene or parent by Detach
 * handing its ownership out and Adopt taking it in.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}
Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
    m_roots.push_back(std::make_unique<SceneObject>(m_engine, this, nullptr, std::move(name)));
    return *m_roots.back();
}

SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->isDestroyed() || root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // A miss below one root moves on to the next root of the same name, so duplicates are
        // tried in list order.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject* root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [root](const auto& r) { return r.get() == root; });
    if (it == m_roots.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object.
    auto owned = std::move(*it);
    m_roots.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<SceneObject> root) { m_roots.push_back(std::move(root)); }

}  // namespace engine
