#pragma once

namespace engine {

// A point or size in canvas reference units; y grows downwards.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    // Exact at both ends (k = 0 gives a, k = 1 gives b), unclamped so overshooting eases work.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float k) { return {a.x * (1.0f - k) + b.x * k, a.y * (1.0f - k) + b.y * k}; }
};

}  // namespace engine
