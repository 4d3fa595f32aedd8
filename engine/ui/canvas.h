#pragma once
#include "engine/core/component.h"
#include "engine/ui/vec2.h"

namespace engine {

enum class CanvasOrientation { Landscape, Portrait };

// The root of a UI tree. Its rect is always its reference size at the origin; the app scales
// that to the window. Canvases draw by sort order (higher on top). The game keeps a landscape
// and a portrait copy of each screen and activates the one that fits the window.
class Canvas : public Component {
public:
    static constexpr Vec2 kLandscapeSize{1280.0f, 720.0f};
    static constexpr Vec2 kPortraitSize{720.0f, 1280.0f};

    // How the reference rect maps into a window: window = canvas * scale + offset.
    struct Fit {
        float scale = 1.0f;
        Vec2 offset;
    };

    explicit Canvas(CanvasOrientation orientation = CanvasOrientation::Landscape, int sortOrder = 0);
    explicit Canvas(Vec2 referenceSize, int sortOrder = 0) : m_referenceSize(referenceSize), m_sortOrder(sortOrder) {}

    Vec2 referenceSize() const { return m_referenceSize; }
    void SetReferenceSize(Vec2 size) { m_referenceSize = size; }
    CanvasOrientation orientation() const;
    int sortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }

    // The largest uniform scale that shows the whole reference rect, centred (letterboxed).
    Fit FitTo(Vec2 windowSize) const;
    Vec2 WindowToCanvas(Vec2 windowPoint, Vec2 windowSize) const;

private:
    Vec2 m_referenceSize = kLandscapeSize;
    int m_sortOrder = 0;
};

}  // namespace engine
