#pragma once
#include "engine/core/component.h"
#include "engine/ui/insets.h"
#include "engine/ui/rect.h"
#include "engine/ui/vec2.h"

namespace engine {

class SceneObject;

// Where a UI element sits inside its parent's rect, in canvas reference units.
//
// Every coordinate is y-down with the origin at the top-left, the way the screen is drawn:
// anchor (0, 0) is the parent's top-left corner and (1, 1) its bottom-right; pivot (0, 0) is the
// element's own top-left; a positive anchoredPosition.y moves the element down.
//
// The semantics otherwise follow the usual anchor model: the anchors mark a box inside the parent
// rect; the element's size is that box's size plus sizeDelta (so with both anchors at one point
// sizeDelta is simply the size, and with stretched anchors it is how much larger than the box
// the element is); anchoredPosition places the pivot relative to the point the pivot picks in
// the anchor box. localScale scales the element and its children about the pivot.
// localRotationZ (degrees, clockwise on screen) only affects drawing and hit testing through the
// UI traversal; the rects computed here are before rotation.
//
// An object without a RectTransform takes its parent's rect unchanged. A change of anchors, pivot or
// size tells the object (NotifyRectChanged) and its parent (NotifyChildrenChanged), so layout
// groups and scroll views work only when something moved.
class RectTransform : public Component {
public:
    RectTransform() = default;

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMin(Vec2 v) { SetAnchors(v, m_anchorMax); }
    void SetAnchorMax(Vec2 v) { SetAnchors(m_anchorMin, v); }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return m_pivot; }
    void SetPivot(Vec2 v);
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    // Moving an element is not a resize: a layout group keeps where it put its children.
    void SetAnchoredPosition(Vec2 v) { m_anchoredPosition = v; }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vec2 v);
    Vec2 localScale() const { return m_localScale; }
    void SetLocalScale(Vec2 v) { m_localScale = v; }
    float localRotationZ() const { return m_localRotationZ; }
    void SetLocalRotationZ(float degrees) { m_localRotationZ = degrees; }

    // Fills the parent rect less the margins.
    void SetStretch(Insets margins = {});
    // Anchors and pivots at one point of the parent (e.g. {0.5, 0} for top centre) with a fixed size.
    void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);

    // This element's rect in its parent's layout space, for the given parent rect (no scale).
    Rect LocalRectIn(const Rect& parentRect) const;
    // On the canvas, through every parent (scale and scrolling included, rotation not).
    Rect WorldRect() const;
    // The same for any object, with or without a RectTransform.
    static Rect WorldRectOf(const SceneObject& object);

protected:
    // A new element in a live parent changes the parent's set of children.
    void Awake() override;

private:
    // Anchors, pivot or size changed: the parent's layout and this object's own hear it.
    void Resized();

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta{100.0f, 100.0f};
    Vec2 m_localScale{1.0f, 1.0f};
    float m_localRotationZ = 0.0f;
};

}  // namespace engine
