#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Engine;
class Scene;

// A named node of a scene: active flag, children and components.
class SceneObject {
public:
    using HandleBase = SceneObject;

    SceneObject(Engine& engine, Scene* scene, SceneObject* parent, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    SceneObject* parent() const { return m_parent; }
    Scene* scene() const { return m_scene; }
    Engine& GetEngine() const { return m_engine; }
    Handle<SceneObject> GetHandle() const { return Handle<SceneObject>(m_id); }
    // "Root/Child/Leaf"
    std::string Path() const;

    SceneObject& AddChild(std::string name);
    size_t childCount() const { return m_children.size(); }
    SceneObject* Child(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
    SceneObject* Child(std::string_view name) const;
    // A path below this object ("Panel/Button"); skips objects being destroyed.
    SceneObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }
    // Moves this object under another parent of the same scene (or to the scene's roots with null).
    void SetParent(SceneObject* newParent);
    size_t SiblingIndex() const;
    void SetAsLastSibling();

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        UpdatesEachFrame* updates = nullptr;
        LateUpdatesEachFrame* lateUpdates = nullptr;
        if constexpr (std::is_base_of_v<UpdatesEachFrame, T>) updates = &ref;
        LateUpdatesWhenAsked* lateWhenAsked = nullptr;
        if constexpr (std::is_base_of_v<LateUpdatesEachFrame, T>) lateUpdates = &ref;
        if constexpr (std::is_base_of_v<LateUpdatesWhenAsked, T>) lateWhenAsked = &ref;
        static_assert(!(std::is_base_of_v<LateUpdatesEachFrame, T> && std::is_base_of_v<LateUpdatesWhenAsked, T>),
                      "a component late-updates every frame or when asked, not both");
        Attach(std::move(owned), updates, lateUpdates, lateWhenAsked);
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (c->m_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && m_scene) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : m_children) {
            if (!includeInactive && !child->m_activeSelf) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !m_activeSelf) return;
        for (const auto& c : m_components) {
            if (c->m_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : m_children) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Disables now, frees at the end of the frame.
    void Destroy();
    bool isDestroyed() const { return m_destroyed; }

    // Tell this object's components that its children changed (see Component), or that its own
    // rect changed size. Structural changes send the first themselves; the UI sends resizes.
    void NotifyChildrenChanged();
    void NotifyRectChanged();

    // Keeps this root object across scene loads. When a persistent object of the same
    // name already exists, this copy destroys itself instead and false is returned.
    bool MakePersistent();
    bool isPersistent() const { return m_persistent; }

private:
    friend class Engine;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component, UpdatesEachFrame* updates, LateUpdatesEachFrame* lateUpdates,
                LateUpdatesWhenAsked* lateWhenAsked);
    void RefreshActiveInHierarchy(bool parentActive);
    void CollectComponents(std::vector<Component*>& out, bool onlyActive);
    void MarkDestroyed();
    void MoveToPersistentScene();

    Engine& m_engine;
    Scene* m_scene = nullptr;
    SceneObject* m_parent = nullptr;
    std::string m_name;
    HandleRegistry::Id m_id;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    bool m_persistent = false;
};

}  // namespace engine
