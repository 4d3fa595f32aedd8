#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect.h"
#include "engine/ui/vec2.h"

namespace engine {

class RectTransform;
class SceneObject;

enum class ScrollAxis { Vertical, Horizontal, Both };

// A viewport onto a larger content object. The scroll view's own rect is the viewport: its
// children are clipped to it when drawn and hit. The content is a direct child whose top-left
// sits at the viewport's top-left when nothing is scrolled; scrolling moves it up or left by the
// content offset, which stays between 0 and how far the content overhangs the viewport.
class ScrollView : public Component, public LateUpdatesWhenAsked {
public:
    explicit ScrollView(ScrollAxis axis = ScrollAxis::Vertical) : m_axis(axis) {}

    ScrollAxis axis() const { return m_axis; }
    void SetAxis(ScrollAxis axis);

    // Takes a direct child as the content and anchors it to the viewport's top-left corner
    // (stretched across a vertical list's width or a horizontal list's height); the builder then
    // sets its size, or a LayoutGroup with a fit sizes it to its children.
    void SetContent(SceneObject& content);
    SceneObject* content() const { return m_content.Get(); }

    // How far the content is scrolled, in reference units (positive: moved up / left).
    Vec2 contentOffset() const { return m_offset; }
    void SetContentOffset(Vec2 offset);
    void ScrollBy(Vec2 delta) { SetContentOffset(m_offset + delta); }
    // The largest offset on each axis (0 where the content fits or the axis does not scroll).
    Vec2 maxOffset() const;
    // 0 at the top / left end, 1 at the bottom / right end; 0 where nothing can scroll.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);

    Rect viewportRect() const;

protected:
    // The content or the viewport may have shrunk since the last scroll: clamp again, but only then.
    void OnEnable() override { Reclamp(); }
    void OnTransformChildrenChanged() override { Reclamp(); }
    void OnRectTransformDimensionsChange() override { Reclamp(); }
    void LateUpdate() override;

private:
    bool Scrolls(bool horizontal) const;
    void Reclamp() {
        m_reclamp = true;
        RequestLateUpdate();
    }

    Handle<SceneObject> m_content;
    Handle<RectTransform> m_contentRect;
    Vec2 m_offset;
    bool m_reclamp = true;
    ScrollAxis m_axis = ScrollAxis::Vertical;
};

}  // namespace engine
