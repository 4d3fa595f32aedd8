#pragma once

namespace engine {

// Margins on the four sides of a rect, in reference units.
struct Insets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    static constexpr Insets All(float v) { return {v, v, v, v}; }
    bool operator==(const Insets&) const = default;
};

}  // namespace engine
