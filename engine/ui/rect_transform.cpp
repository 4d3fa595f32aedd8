#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_frame.h"

namespace engine {

void RectTransform::SetStretch(Insets margins) {
    m_anchorMin = {0.0f, 0.0f};
    m_anchorMax = {1.0f, 1.0f};
    m_pivot = {0.5f, 0.5f};
    m_anchoredPosition = {(margins.left - margins.right) * 0.5f, (margins.top - margins.bottom) * 0.5f};
    m_sizeDelta = {-(margins.left + margins.right), -(margins.top + margins.bottom)};
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    m_anchorMin = anchorAndPivot;
    m_anchorMax = anchorAndPivot;
    m_pivot = anchorAndPivot;
    m_anchoredPosition = position;
    m_sizeDelta = size;
}

Rect RectTransform::LocalRectIn(const Rect& parentRect) const {
    const float boxLeft = parentRect.x + m_anchorMin.x * parentRect.w;
    const float boxTop = parentRect.y + m_anchorMin.y * parentRect.h;
    const float boxWidth = (m_anchorMax.x - m_anchorMin.x) * parentRect.w;
    const float boxHeight = (m_anchorMax.y - m_anchorMin.y) * parentRect.h;
    const float width = boxWidth + m_sizeDelta.x;
    const float height = boxHeight + m_sizeDelta.y;
    const float pivotX = boxLeft + m_pivot.x * boxWidth + m_anchoredPosition.x;
    const float pivotY = boxTop + m_pivot.y * boxHeight + m_anchoredPosition.y;
    return {pivotX - m_pivot.x * width, pivotY - m_pivot.y * height, width, height};
}

Rect RectTransform::WorldRect() const { return WorldRectOf(gameObject()); }

Rect RectTransform::WorldRectOf(const SceneObject& object) { return UiFrame::Of(object).WorldRect(); }

}  // namespace engine
