/*
 * Maps a window onto the fixed reference rect and back: FitTo finds the scale and offset, and
 * WindowToCanvas undoes them for a point.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {

Canvas::Canvas(CanvasOrientation orientation, int sortOrder)
    : m_referenceSize(orientation == CanvasOrientation::Portrait ? kPortraitSize : kLandscapeSize), m_sortOrder(sortOrder) {}

CanvasOrientation Canvas::orientation() const {
    return m_referenceSize.y > m_referenceSize.x ? CanvasOrientation::Portrait : CanvasOrientation::Landscape;
}

Canvas::Fit Canvas::FitTo(Vec2 windowSize) const {
    if (m_referenceSize.x <= 0.0f || m_referenceSize.y <= 0.0f) return {};
    // The tighter axis wins: 1280x720 in a 1920x1200 window gives min(1.5, 1.67) = 1.5, which uses
    // 1920x1080 and leaves offset (0, 60).
    const float scale = std::min(windowSize.x / m_referenceSize.x, windowSize.y / m_referenceSize.y);
    const Vec2 used = m_referenceSize * scale;
    return {scale, {(windowSize.x - used.x) * 0.5f, (windowSize.y - used.y) * 0.5f}};
}

Vec2 Canvas::WindowToCanvas(Vec2 windowPoint, Vec2 windowSize) const {
    const Fit fit = FitTo(windowSize);
    // A zero-sized window gives scale 0, which cannot be divided by.
    if (fit.scale <= 0.0f) return {};
    return {(windowPoint.x - fit.offset.x) / fit.scale, (windowPoint.y - fit.offset.y) / fit.scale};
}

}  // namespace engine
