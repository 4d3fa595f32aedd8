/*
 * Makes an object in two steps: it is first created under its parent or scene with the template's
 * name, then the builder runs on it.
 */
#include "engine/core/object_template.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Make(std::string name, Builder build) {
    return std::make_shared<const ObjectTemplate>(std::move(name), std::move(build));
}

SceneObject& ObjectTemplate::Instantiate(SceneObject& parent) const {
    SceneObject& object = parent.AddChild(m_name);
    BuildInto(object);
    return object;
}

SceneObject& ObjectTemplate::Instantiate(Scene& scene) const {
    SceneObject& object = scene.CreateObject(m_name);
    BuildInto(object);
    return object;
}

void ObjectTemplate::BuildInto(SceneObject& object) const {
    // A template with an empty builder yields just the named object.
    if (m_build) m_build(object);
}

}  // namespace engine
