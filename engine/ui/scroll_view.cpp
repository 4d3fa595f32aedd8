/*
 * Keeps a scroll offset within the distance the content overhangs the viewport. The offset is only
 * stored here; UiFrame::ChildOf subtracts it when it lays out the content. Changes to the children
 * or the rect just raise a flag, and LateUpdate then clamps once however many there were.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_frame.h"

namespace engine {

void ScrollView::SetAxis(ScrollAxis axis) {
    m_axis = axis;
    // Setting the same offset again clamps it to the new axis, which zeroes a direction that no
    // longer scrolls.
    SetContentOffset(m_offset);
}

bool ScrollView::Scrolls(bool horizontal) const {
    return m_axis == ScrollAxis::Both || (horizontal ? m_axis == ScrollAxis::Horizontal : m_axis == ScrollAxis::Vertical);
}

void ScrollView::SetContent(SceneObject& content) {
    if (content.parent() != &gameObject()) {
        Log::Warning("ScrollView: content '" + content.Path() + "' is not a child of '" + gameObject().Path() + "'");
        return;
    }
    m_content = content.GetHandle();
    RectTransform* rt = content.GetComponent<RectTransform>();
    if (!rt) rt = &content.AddComponent<RectTransform>();
    m_contentRect = rt->GetHandle<RectTransform>();
    const bool stretchWidth = m_axis == ScrollAxis::Vertical;
    const bool stretchHeight = m_axis == ScrollAxis::Horizontal;
    rt->SetAnchors({0.0f, 0.0f}, {stretchWidth ? 1.0f : 0.0f, stretchHeight ? 1.0f : 0.0f});
    rt->SetPivot({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    Vec2 size = rt->sizeDelta();
    // On a stretched axis sizeDelta is added to the viewport's size, so 0 makes the content match
    // it exactly.
    if (stretchWidth) size.x = 0.0f;
    if (stretchHeight) size.y = 0.0f;
    rt->SetSizeDelta(size);
    m_offset = {};
}

Vec2 ScrollView::maxOffset() const {
    const SceneObject* content = m_content.Get();
    // The content may have been destroyed since SetContent; the limit is then zero and nothing
    // scrolls.
    const RectTransform* rt = content && !content->isDestroyed() ? m_contentRect.Get() : nullptr;
    if (!rt) return {};
    const Rect viewport = UiFrame::Of(gameObject()).rect;
    const Rect inner = rt->LocalRectIn(viewport);
    // Measured without the scroll offset: content 500 high in a viewport 300 high gives a limit of
    // 200, and content that fits gives 0.
    Vec2 overhang{std::max(0.0f, inner.Right() - viewport.Right()), std::max(0.0f, inner.Bottom() - viewport.Bottom())};
    if (!Scrolls(true)) overhang.x = 0.0f;
    if (!Scrolls(false)) overhang.y = 0.0f;
    return overhang;
}

void ScrollView::SetContentOffset(Vec2 offset) {
    const Vec2 limit = maxOffset();
    // NaN falls to 0 through the comparisons.
    m_offset = {offset.x > 0.0f ? std::min(offset.x, limit.x) : 0.0f, offset.y > 0.0f ? std::min(offset.y, limit.y) : 0.0f};
}

void ScrollView::LateUpdate() {
    if (!m_reclamp) return;
    m_reclamp = false;
    SetContentOffset(m_offset);
}

Vec2 ScrollView::normalizedPosition() const {
    const Vec2 limit = maxOffset();
    // The test avoids dividing by zero on an axis with no overhang.
    return {limit.x > 0.0f ? m_offset.x / limit.x : 0.0f, limit.y > 0.0f ? m_offset.y / limit.y : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    const Vec2 limit = maxOffset();
    SetContentOffset({position.x * limit.x, position.y * limit.y});
}

Rect ScrollView::viewportRect() const { return UiFrame::Of(gameObject()).WorldRect(); }

}  // namespace engine
