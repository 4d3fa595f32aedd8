/*
 * Keeps a tree of named objects consistent while it is built, moved, switched on and off and torn
 * down. Parents own children and objects own components through unique_ptr; the raw parent and
 * scene pointers only point back. Each object caches whether it and its ancestors are active, and
 * when SetActive or SetParent changes that in a live scene, the engine is told to activate or
 * deactivate the components. Destruction has two stages: Destroy disables and marks the subtree,
 * then hands the object to the engine to free.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, Scene* scene, SceneObject* parent, std::string name)
    : m_engine(engine), m_scene(scene), m_parent(parent), m_name(std::move(name)) {
    m_id = HandleRegistry::Register(this);
    // A new object has its own flag on, so it starts active just when its parent is.
    m_activeInHierarchy = parent ? parent->m_activeInHierarchy : true;
}

SceneObject::~SceneObject() {
    // Children first, so a component never outlives the objects above it.
    m_children.clear();
    // Ids are released while the components still exist, because each id is read from its
    // component.
    for (auto& c : m_components) HandleRegistry::Release(c->m_id);
    m_components.clear();
    HandleRegistry::Release(m_id);
}

std::string SceneObject::Path() const {
    std::string path = m_name;
    for (const SceneObject* p = m_parent; p; p = p->m_parent) path = p->m_name + "/" + path;
    return path;
}

SceneObject& SceneObject::AddChild(std::string name) {
    m_children.push_back(std::make_unique<SceneObject>(m_engine, m_scene, this, std::move(name)));
    NotifyChildrenChanged();
    return *m_children.back();
}

SceneObject* SceneObject::Child(std::string_view name) const {
    for (const auto& c : m_children) {
        if (!c->m_destroyed && c->m_name == name) return c.get();
    }
    return nullptr;
}

// For "Panel/Button" the loop takes Child("Panel") and then Child("Button"). It follows the first
// match that is not destroyed and does not go back to try a twin; an empty path returns this
// object.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        current = current->Child(segment);
        if (!current) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

void SceneObject::SetParent(SceneObject* newParent) {
    if (newParent == m_parent) return;
    // Walks up from the new parent: meeting this object there means the move would close a loop
    // and cut the subtree off from its owner.
    for (SceneObject* p = newParent; p; p = p->m_parent) {
        if (p == this) {
            Log::Warning("SetParent refused: '" + Path() + "' cannot go below itself");
            return;
        }
    }
    std::unique_ptr<SceneObject> self;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        // Ownership moves to self first, so erasing the slot does not delete this object in the
        // middle of its own method.
        self = std::move(*it);
        siblings.erase(it);
    } else if (m_scene) {
        self = m_scene->Detach(this);
    }
    // Empty when the scene does not list this object as a root; nothing has changed yet at this
    // point.
    if (!self) return;
    if (m_parent) m_parent->NotifyChildrenChanged();
    m_parent = newParent;
    if (newParent) newParent->NotifyChildrenChanged();
    if (newParent) {
        newParent->m_children.push_back(std::move(self));
    } else if (m_scene) {
        m_scene->Adopt(std::move(self));
    }
    // Compared after the refresh, so lifecycle calls go out only if the move changed the effective
    // state.
    const bool wasActive = m_activeInHierarchy;
    RefreshActiveInHierarchy(newParent ? newParent->m_activeInHierarchy : true);
    if (wasActive != m_activeInHierarchy && m_scene && m_scene->live()) {
        // Reparenting across active states behaves as activation or deactivation.
        std::vector<Component*> affected;
        CollectComponents(affected, false);
        if (m_activeInHierarchy) m_engine.Activate(affected);
        else m_engine.Deactivate(affected);
    }
}

size_t SceneObject::SiblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void SceneObject::SetAsLastSibling() {
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    if (it + 1 == siblings.end()) return;
    // In A, B, C, D, moving B rotates B, C, D into C, D, B; the others keep their order.
    std::rotate(it, it + 1, siblings.end());
    if (m_parent) m_parent->NotifyChildrenChanged();
}

// The three extra pointers come from AddComponent, where the concrete type is known; a null one
// means the component lacks that base.
void SceneObject::Attach(std::unique_ptr<Component> component, UpdatesEachFrame* updates, LateUpdatesEachFrame* lateUpdates,
                         LateUpdatesWhenAsked* lateWhenAsked) {
    component->m_object = this;
    component->m_updates = updates;
    component->m_lateUpdates = lateUpdates;
    component->m_lateWhenAsked = lateWhenAsked;
    component->m_id = HandleRegistry::Register(component.get());
    Component* raw = component.get();
    m_components.push_back(std::move(component));
    m_engine.Register(raw);
    if (m_scene && m_scene->live() && m_activeInHierarchy && !m_destroyed) m_engine.Activate({raw});
}

// An inactive parent turns the cached flag off all the way down but leaves each m_activeSelf
// alone, so a child switched off by itself stays off when the parent returns.
void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    m_activeInHierarchy = parentActive && m_activeSelf;
    for (auto& c : m_children) c->RefreshActiveInHierarchy(m_activeInHierarchy);
}

void SceneObject::CollectComponents(std::vector<Component*>& out, bool onlyActive) {
    if (onlyActive && !m_activeInHierarchy) return;
    if (m_destroyed) return;
    for (auto& c : m_components) {
        if (!c->m_destroyed) out.push_back(c.get());
    }
    for (auto& child : m_children) child->CollectComponents(out, onlyActive);
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active || m_destroyed) return;
    if (m_parent) m_parent->NotifyChildrenChanged();
    const bool parentActive = m_parent ? m_parent->m_activeInHierarchy : true;
    const bool wasInHierarchy = m_activeInHierarchy;
    if (!active && wasInHierarchy && m_scene && m_scene->live()) {
        // Disable while still marked active, so OnDisable sees the object as it was.
        std::vector<Component*> affected;
        // Gathered before the flag drops, since CollectComponents with onlyActive returns at once
        // on an object that is already inactive.
        CollectComponents(affected, true);
        m_activeSelf = false;
        RefreshActiveInHierarchy(parentActive);
        m_engine.Deactivate(affected);
        return;
    }
    m_activeSelf = active;
    RefreshActiveInHierarchy(parentActive);
    if (active && m_activeInHierarchy && !wasInHierarchy && m_scene && m_scene->live()) {
        std::vector<Component*> affected;
        CollectComponents(affected, true);
        m_engine.Activate(affected);
    }
}

void SceneObject::MarkDestroyed() {
    m_destroyed = true;
    for (auto& c : m_components) c->m_destroyed = true;
    for (auto& child : m_children) child->MarkDestroyed();
}

void SceneObject::Destroy() {
    if (m_destroyed) return;
    if (m_scene && m_scene->live() && m_activeInHierarchy) {
        std::vector<Component*> affected;
        // Must come before MarkDestroyed, because destroyed objects and components are left out of
        // the list.
        CollectComponents(affected, true);
        m_engine.Deactivate(affected);
    }
    MarkDestroyed();
    if (m_parent) m_parent->NotifyChildrenChanged();
    m_engine.ScheduleDestroy(this);
}

void SceneObject::NotifyChildrenChanged() {
    for (auto& c : m_components) {
        if (!c->m_destroyed) c->OnTransformChildrenChanged();
    }
}

void SceneObject::NotifyRectChanged() {
    for (auto& c : m_components) {
        if (!c->m_destroyed) c->OnRectTransformDimensionsChange();
    }
}

bool SceneObject::MakePersistent() {
    if (m_parent) {
        Log::Warning("MakePersistent: '" + Path() + "' is not a root object");
        return false;
    }
    if (m_persistent) return true;
    if (m_scene && !m_scene->live()) {
        // Built but not live yet: the move (or the removal of a duplicate) happens when it goes live.
        m_persistent = true;
        return true;
    }
    if (SceneObject* existing = m_engine.FindPersistent(m_name); existing && existing != this) {
        Destroy();
        return false;
    }
    m_persistent = true;
    MoveToPersistentScene();
    return true;
}

void SceneObject::MoveToPersistentScene() {
    if (m_scene && m_scene != &m_engine.persistentScene()) {
        // Needs a root, as Detach searches only the scene's roots; MakePersistent turns children
        // away first.
        auto self = m_scene->Detach(this);
        Scene* target = &m_engine.persistentScene();
        // Updates the scene pointer of the whole subtree with an explicit stack; a descendant left
        // out would still point at the old scene, even after that scene is gone.
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->m_scene = target;
            for (auto& c : o->m_children) stack.push_back(c.get());
        }
        target->Adopt(std::move(self));
    }
}

}  // namespace engine
