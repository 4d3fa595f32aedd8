/*
 * Builds small UI trees for tests and looks objects and components up in them. The builders stack:
 * a button is made from a panel, and a panel from a plain box. The lookups return references and
 * throw when something is missing, so a test can chain calls without null checks.
 */
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "harness/harness.h"

namespace engine_test {

// A child placed by its top-left corner inside the parent's rect.
inline engine::SceneObject& Box(engine::SceneObject& parent, std::string name, engine::Rect r) {
    engine::SceneObject& object = parent.AddChild(std::move(name));
    object.AddComponent<engine::RectTransform>().Place({0.0f, 0.0f}, {r.x, r.y}, {r.w, r.h});
    return object;
}

// Adds an Image to the box and returns the object, so more components can be attached.
inline engine::SceneObject& Panel(engine::SceneObject& parent, std::string name, engine::Rect r) {
    engine::SceneObject& object = Box(parent, std::move(name), r);
    object.AddComponent<engine::Image>();
    return object;
}

// Returns the Button, not the object that holds it.
inline engine::Button& ButtonAt(engine::SceneObject& parent, std::string name, engine::Rect r) {
    return Panel(parent, std::move(name), r).AddComponent<engine::Button>();
}

// The object at the path, or the test fails (a throw that GoogleTest reports) instead of crashing.
inline engine::SceneObject& At(const harness::Harness& h, std::string_view path) {
    engine::SceneObject* object = h.Find(path);
    if (!object) throw std::logic_error("no object at " + std::string(path));
    return *object;
}

template <class T>
T& Get(const engine::SceneObject& object) {
    T* component = object.GetComponent<T>();
    if (!component) throw std::logic_error("missing component on " + object.Path());
    return *component;
}

// The error text tells a wrong path from a missing component.
template <class T>
T& Get(const harness::Harness& h, std::string_view path) {
    return Get<T>(At(h, path));
}

// Accepts null, so a test can compare names when no object was found.
inline std::string NameOf(const engine::SceneObject* object) { return object ? object->name() : "<none>"; }

}  // namespace engine_test
