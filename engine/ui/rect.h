#pragma once
#include <algorithm>

#include "engine/ui/vec2.h"

namespace engine {

// An axis-aligned rectangle: x, y is the top-left corner, y grows downwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr Vec2 Position() const { return {x, y}; }
    constexpr Vec2 Size() const { return {w, h}; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Empty() const { return w <= 0.0f || h <= 0.0f; }

    // Left and top edges inside, right and bottom outside, so neighbours never both contain a point.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

    // The overlap; an empty rect (w or h 0) when they do not overlap.
    constexpr Rect Intersect(const Rect& o) const {
        const float left = std::max(x, o.x);
        const float top = std::max(y, o.y);
        const float right = std::min(Right(), o.Right());
        const float bottom = std::min(Bottom(), o.Bottom());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
