#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "harness/harness.h"

namespace gametest {

// The component of type T on the object at the path; a missing one fails the test (the
// exception ends it) rather than dereferencing null.
template <class T>
T& ComponentAt(const harness::Harness& h, std::string_view path) {
    engine::SceneObject* object = h.Find(path);
    if (!object) throw std::runtime_error("no object at " + std::string(path));
    T* component = object->GetComponent<T>();
    if (!component) throw std::runtime_error("no such component at " + std::string(path));
    return *component;
}

}  // namespace gametest
