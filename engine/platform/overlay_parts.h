#pragma once
#include <string>

#include "engine/ui/vec2.h"

namespace engine {

class SceneObject;
class Text;

// Pieces of the platform's own overlays (the video, the purchase dialog), which are built in
// code rather than by a scene builder.
namespace overlay {

// A child placed at an anchor of its parent.
SceneObject& Element(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
// A white text of that size on the object.
Text& Label(SceneObject& object, std::string text, float size);

}  // namespace overlay
}  // namespace engine
