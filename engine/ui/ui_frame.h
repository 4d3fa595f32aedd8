#pragma once
#include "engine/ui/rect.h"
#include "engine/ui/vec2.h"

namespace engine {

class Canvas;
class SceneObject;

// An object's layout space: the rect its children are laid out in, and how that space maps onto
// the canvas (canvas = point * scale + offset). Scale accumulates down the tree; rotation is left
// to the UI traversal.
struct UiFrame {
    Rect rect;
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset;

    Vec2 ToCanvas(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect ToCanvas(const Rect& r) const;
    Rect WorldRect() const { return ToCanvas(rect); }

    static UiFrame ForCanvas(const Canvas& canvas);
    // The child's frame from its parent's: a canvas starts afresh, an object without a
    // RectTransform shares its parent's, a scroll view's content moves by the scroll offset.
    static UiFrame ChildOf(const UiFrame& parent, const SceneObject& child);
    // Walks up to the nearest canvas (or, without one, a zero rect at the origin).
    static UiFrame Of(const SceneObject& object);
};

}  // namespace engine
