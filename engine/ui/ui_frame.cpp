/*
 * Computes where objects land on the canvas by passing a frame down from parent to child. Each
 * frame holds an unscaled layout rect plus the scale and offset that map it to the canvas.
 */
#include "engine/ui/ui_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace engine {

Rect UiFrame::ToCanvas(const Rect& r) const {
    const Vec2 a = ToCanvas(r.Position());
    const Vec2 b = ToCanvas(Vec2{r.Right(), r.Bottom()});
    // A negative scale mirrors; the rect stays a plain top-left plus size.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiFrame UiFrame::ForCanvas(const Canvas& canvas) {
    UiFrame frame;
    frame.rect = {0.0f, 0.0f, canvas.referenceSize().x, canvas.referenceSize().y};
    return frame;
}

UiFrame UiFrame::ChildOf(const UiFrame& parent, const SceneObject& child) {
    if (const Canvas* canvas = child.GetComponent<Canvas>()) return ForCanvas(*canvas);
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    Rect local = rt->LocalRectIn(parent.rect);
    if (const SceneObject* holder = child.parent()) {
        // Only the object registered as content is shifted; other children of the scroll view stay
        // put.
        if (const ScrollView* scroll = holder->GetComponent<ScrollView>(); scroll && scroll->content() == &child) {
            const Vec2 shift = scroll->contentOffset();
            local.x -= shift.x;
            local.y -= shift.y;
        }
    }
    const Vec2 s = rt->localScale();
    const Vec2 pivotPoint{local.x + rt->pivot().x * local.w, local.y + rt->pivot().y * local.h};
    UiFrame frame;
    frame.rect = local;
    // Scaling about the pivot, then the parent's mapping.
    frame.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Chosen so that the pivot stays where it was: with an identity parent, a pivot at x = 50 and
    // scale 2, the offset is -50 and 50 maps to 50 * 2 - 50 = 50.
    frame.offset = {parent.offset.x + parent.scale.x * pivotPoint.x * (1.0f - s.x),
                    parent.offset.y + parent.scale.y * pivotPoint.y * (1.0f - s.y)};
    return frame;
}

UiFrame UiFrame::Of(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        // The canvas itself is kept in the chain, so ChildOf starts from its reference size.
        if (o->GetComponent<Canvas>()) break;
    }
    UiFrame frame;
    // The chain was gathered upwards, so it is applied in reverse, outermost first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = ChildOf(frame, **it);
    return frame;
}

}  // namespace engine
