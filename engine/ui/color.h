#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color FromBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nullopt for anything else.
    static std::optional<Color> TryParseHex(std::string_view hex);
    // As TryParseHex, for authored literals: a malformed one logs a warning and gives opaque magenta,
    // so the mistake shows on screen.
    static Color FromHex(std::string_view hex);

    // "#RRGGBBAA", channels rounded to bytes.
    std::string ToHex() const;
    uint8_t RedByte() const { return ToByte(r); }
    uint8_t GreenByte() const { return ToByte(g); }
    uint8_t BlueByte() const { return ToByte(b); }
    uint8_t AlphaByte() const { return ToByte(a); }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(const Color& x, const Color& y, float k) {
        const float j = 1.0f - k;
        return {x.r * j + y.r * k, x.g * j + y.g * k, x.b * j + y.b * k, x.a * j + y.a * k};
    }

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

private:
    static uint8_t ToByte(float channel);
};

}  // namespace engine
