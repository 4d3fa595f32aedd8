#pragma once

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// 0 for left/top, 0.5 for centre/middle, 1 for right/bottom: where free space goes.
constexpr float AlignmentFactor(HorizontalAlignment a) {
    return a == HorizontalAlignment::Left ? 0.0f : a == HorizontalAlignment::Center ? 0.5f : 1.0f;
}
constexpr float AlignmentFactor(VerticalAlignment a) {
    return a == VerticalAlignment::Top ? 0.0f : a == VerticalAlignment::Middle ? 0.5f : 1.0f;
}

}  // namespace engine
