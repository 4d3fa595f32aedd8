/*
 * Turns anchors, pivot, position and size delta into a rect, and reports changes that affect
 * layout. Setters skip equal values, so a layout pass that writes the same numbers again sends no
 * notices and does not dirty the groups involved.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_frame.h"

namespace engine {

void RectTransform::Awake() {
    // A layout group counts only children that have this component, so gaining one changes the
    // parent's arrangement.
    if (SceneObject* parent = gameObject().parent()) parent->NotifyChildrenChanged();
}

void RectTransform::Resized() {
    gameObject().NotifyRectChanged();
    if (SceneObject* parent = gameObject().parent()) parent->NotifyChildrenChanged();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == m_anchorMin && max == m_anchorMax) return;
    m_anchorMin = min;
    m_anchorMax = max;
    Resized();
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == m_pivot) return;
    m_pivot = v;
    Resized();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == m_sizeDelta) return;
    m_sizeDelta = v;
    Resized();
}

void RectTransform::SetStretch(Insets margins) {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    SetPivot({0.5f, 0.5f});
    // Uneven margins shift the centre by half their difference: left 10 and right 30 in a 200 wide
    // parent give position -10 and delta -40, so the rect spans 10 to 170.
    m_anchoredPosition = {(margins.left - margins.right) * 0.5f, (margins.top - margins.bottom) * 0.5f};
    SetSizeDelta({-(margins.left + margins.right), -(margins.top + margins.bottom)});
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    SetAnchors(anchorAndPivot, anchorAndPivot);
    SetPivot(anchorAndPivot);
    m_anchoredPosition = position;
    SetSizeDelta(size);
}

Rect RectTransform::LocalRectIn(const Rect& parentRect) const {
    const float boxLeft = parentRect.x + m_anchorMin.x * parentRect.w;
    const float boxTop = parentRect.y + m_anchorMin.y * parentRect.h;
    const float boxWidth = (m_anchorMax.x - m_anchorMin.x) * parentRect.w;
    const float boxHeight = (m_anchorMax.y - m_anchorMin.y) * parentRect.h;
    const float width = boxWidth + m_sizeDelta.x;
    const float height = boxHeight + m_sizeDelta.y;
    // The pivot sits at the same fraction of the anchor box, then moves by the position. Anchor
    // and pivot 1, position -8 and width 50 in a 200 wide parent put it at 192 and the left edge
    // at 142.
    const float pivotX = boxLeft + m_pivot.x * boxWidth + m_anchoredPosition.x;
    const float pivotY = boxTop + m_pivot.y * boxHeight + m_anchoredPosition.y;
    return {pivotX - m_pivot.x * width, pivotY - m_pivot.y * height, width, height};
}

Rect RectTransform::WorldRect() const { return WorldRectOf(gameObject()); }

Rect RectTransform::WorldRectOf(const SceneObject& object) { return UiFrame::Of(object).WorldRect(); }

}  // namespace engine
