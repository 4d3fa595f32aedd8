#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/color.h"

namespace engine {

// The look of a stretch of text.
struct TextStyle {
    float size = 24.0f;
    Color color;
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// Inline tags: <sprite name=N>, <size=N>, <color=#RRGGBB> or <color=#RRGGBBAA> (also written <#RRGGBB> or
// <#RRGGBBAA>), <b>, and their closing tags (</color> closes either colour form).
// Tags nest; a tag left open runs to the end. Anything that is not one of these tags (an
// unknown name, a malformed value, a closing tag with nothing open, a lone '<') stays as
// literal text, so an authoring slip shows instead of silently eating text.
class RichText {
public:
    // Adjacent stretches of the same style are merged; empty stretches are dropped.
    static std::vector<TextRun> Parse(std::string_view source, const TextStyle& base);
    // The text with the recognised tags removed.
    static std::string Strip(std::string_view source);
    // "<sprite name=N>" draws as this glyph (an emoji); names without one stay literal text.
    static void SetSpriteGlyph(std::string name, std::string glyph);
};

}  // namespace engine
