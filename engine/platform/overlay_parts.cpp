/*
 * Builds the basic pieces of overlays made in code: Element makes a placed child object, and Label
 * adds text to an object that already exists.
 */
#include "engine/platform/overlay_parts.h"

#include "engine/core/scene_object.h"
#include "engine/ui/color.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::overlay {

SceneObject& Element(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& o = parent.AddChild(std::move(name));
    o.AddComponent<RectTransform>().Place(anchor, position, size);
    return o;
}

// Returns the component so callers can restyle it, as the purchase dialog does for its price.
Text& Label(SceneObject& object, std::string text, float size) {
    Text& t = object.AddComponent<Text>(std::move(text));
    t.SetFontSize(size);
    t.SetColor(Color::White());
    return t;
}

}  // namespace engine::overlay
