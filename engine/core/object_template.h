#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;
class SceneObject;

// A named builder of an object tree. The engine copies no objects: "a copy" of a template is a
// fresh run of its builder. Templates are shared by pointer, and that pointer is what tells two
// templates apart (pools are keyed by it).
class ObjectTemplate {
public:
    using Builder = std::function<void(SceneObject&)>;

    static std::shared_ptr<const ObjectTemplate> Make(std::string name, Builder build);

    const std::string& name() const { return m_name; }
    // A new object named after the template, under `parent`, built.
    SceneObject& Instantiate(SceneObject& parent) const;
    // The same at the scene's roots.
    SceneObject& Instantiate(Scene& scene) const;
    // Runs the builder on an object that already exists.
    void BuildInto(SceneObject& object) const;

    ObjectTemplate(std::string name, Builder build) : m_name(std::move(name)), m_build(std::move(build)) {}

private:
    std::string m_name;
    Builder m_build;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

}  // namespace engine
