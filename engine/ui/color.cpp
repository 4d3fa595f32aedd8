/*
 * Converts colours between float channels and hex text. Both directions go through bytes, so ToHex
 * can move a channel to its nearest 1/255 step, while eight parsed digits written out again give
 * the same bytes.
 */
#include "engine/ui/color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::TryParseHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    // Only these lengths pass, so the pairwise loop can read i + 1 and cannot write past bytes[3].
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::FromHex(std::string_view hex) {
    if (auto parsed = TryParseHex(hex)) return *parsed;
    Log::Warning("Color::FromHex: '" + std::string(hex) + "' is not #RRGGBB or #RRGGBBAA");
    return {1.0f, 0.0f, 1.0f, 1.0f};
}

uint8_t Color::ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    // Clamping comes before the cast, since converting an out-of-range float to uint8_t is
    // undefined; 0.5 scales to 127.5 and rounds to 128.
    const float scaled = std::round(std::min(channel, 1.0f) * 255.0f);
    return static_cast<uint8_t>(scaled);
}

std::string Color::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (uint8_t byte : {RedByte(), GreenByte(), BlueByte(), AlphaByte()}) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

}  // namespace engine
