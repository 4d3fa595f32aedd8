/*
 * Turns a string with inline tags into styled runs. Parse scans for '<' and '>' pairs, ParseTag
 * decides whether what lies between is a tag, and RunBuilder holds the styles open at that moment
 * and applies them to the literal text that follows. A candidate refused by ParseTag or by
 * RunBuilder stays in the output as literal text. The glyph table behind sprite tags is shared by
 * every caller and read during parsing, so a glyph has to be registered before the text naming it
 * is parsed.
 */
#include "engine/ui/rich_text.h"

#include <map>
#include <string>

#include <cctype>
#include <charconv>
#include <optional>

namespace engine {
namespace {

enum class TagKind { Size, Color, Bold, Sprite };

struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    float size = 0.0f;
    Color color;
    std::string glyph;  // a sprite's stand-in text
};

// The casts matter because std::tolower is undefined for negative values, which non-ASCII bytes
// become where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Removes one pair of matching quotes, single or double. The length check keeps a lone quote from
// counting as both ends; unmatched quotes stay part of the value.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<float> ParseSize(std::string_view value) {
    value = Unquote(value);
    float size = 0.0f;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, size);
    // The number must use up the whole value, so "24px" is refused, and so is an empty value.
    // Writing !(size > 0) instead of size <= 0 also refuses NaN.
    if (ec != std::errc() || ptr != end || !(size > 0.0f)) return std::nullopt;
    return size;
}

std::map<std::string, std::string>& SpriteGlyphs() {
    // Built on first use, so it exists even if a glyph is registered during static initialisation.
    static std::map<std::string, std::string> glyphs;
    return glyphs;
}

// `body` is what stands between '<' and '>'.
std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    // The shorthand "<#RRGGBB>" / "<#RRGGBBAA>" opens a colour as <color=...> does; "</color>" closes it.
    if (!tag.closing && !body.empty() && body.front() == '#') {
        auto color = Color::TryParseHex(body);
        if (!color) return std::nullopt;
        tag.kind = TagKind::Color;
        tag.color = *color;
        return tag;
    }
    // "<sprite name=N>" stands for the glyph registered under N; an unknown name stays literal.
    constexpr std::string_view kSprite = "sprite ";
    // A closing sprite tag skips this branch, matches no name further down and so stays literal.
    if (!tag.closing && body.size() > kSprite.size() && EqualsIgnoreCase(body.substr(0, kSprite.size()), kSprite)) {
        std::string_view rest = body.substr(kSprite.size());
        constexpr std::string_view kName = "name=";
        if (rest.size() <= kName.size() || !EqualsIgnoreCase(rest.substr(0, kName.size()), kName)) return std::nullopt;
        const std::string_view spriteName = Unquote(rest.substr(kName.size()));
        const auto& glyphs = SpriteGlyphs();
        const auto found = glyphs.find(std::string(spriteName));
        if (found == glyphs.end()) return std::nullopt;
        tag.kind = TagKind::Sprite;
        tag.glyph = found->second;
        return tag;
    }
    const size_t equals = body.find('=');
    // Without '=' the position is npos, and substr then takes the whole body as the name.
    const std::string_view name = body.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? body.substr(equals + 1) : std::string_view{};
    if (EqualsIgnoreCase(name, "b")) {
        if (hasValue) return std::nullopt;
        tag.kind = TagKind::Bold;
        return tag;
    }
    if (EqualsIgnoreCase(name, "size")) {
        tag.kind = TagKind::Size;
        // A closing tag carries no value, so "</size=30>" is refused.
        if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
        auto size = ParseSize(value);
        if (!size) return std::nullopt;
        tag.size = *size;
        return tag;
    }
    if (EqualsIgnoreCase(name, "color")) {
        tag.kind = TagKind::Color;
        if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
        const std::string_view hex = Unquote(value);
        // The empty test has to come first, since front() on an empty view is undefined.
        if (hex.empty() || hex.front() != '#') return std::nullopt;
        auto color = Color::TryParseHex(hex);
        if (!color) return std::nullopt;
        tag.color = *color;
        return tag;
    }
    return std::nullopt;
}

// Collects runs under the tags currently open. Sizes and colours are separate stacks and bold is a
// counter, so different kinds need not close in reverse order: "</size>" ends the innermost size
// even if a colour was opened after it.
class RunBuilder {
public:
    explicit RunBuilder(const TextStyle& base) : m_base(base) {}

    void Append(std::string_view text) {
        if (text.empty()) return;
        const TextStyle style = Current();
        // Merging here means a tag pair with no text inside leaves no seam: "a<b></b>b" gives the
        // single run "ab".
        if (!m_runs.empty() && m_runs.back().style == style) {
            m_runs.back().text.append(text);
        } else {
            m_runs.push_back({std::string(text), style});
        }
    }

    // False when a closing tag has nothing to close: the caller keeps it as text.
    bool Apply(const Tag& tag) {
        switch (tag.kind) {
            // The glyph goes in as ordinary text in the current style, so it can merge with its
            // neighbours.
            case TagKind::Sprite: Append(tag.glyph); return true;
            case TagKind::Bold:
                if (!tag.closing) {
                    ++m_boldDepth;
                    return true;
                }
                if (m_boldDepth == 0) return false;
                --m_boldDepth;
                return true;
            case TagKind::Size:
                if (!tag.closing) {
                    m_sizes.push_back(tag.size);
                    return true;
                }
                if (m_sizes.empty()) return false;
                m_sizes.pop_back();
                return true;
            case TagKind::Color:
                if (!tag.closing) {
                    m_colors.push_back(tag.color);
                    return true;
                }
                if (m_colors.empty()) return false;
                m_colors.pop_back();
                return true;
        }
        return false;
    }

    std::vector<TextRun> Take() { return std::move(m_runs); }

private:
    TextStyle Current() const {
        TextStyle style = m_base;
        if (!m_sizes.empty()) style.size = m_sizes.back();
        if (!m_colors.empty()) style.color = m_colors.back();
        // Tags can only add bold: with a bold base style, text after "</b>" is still bold.
        if (m_boldDepth > 0) style.bold = true;
        return style;
    }

    TextStyle m_base;
    std::vector<float> m_sizes;
    std::vector<Color> m_colors;
    int m_boldDepth = 0;
    std::vector<TextRun> m_runs;
};

}  // namespace

// Registering a name again replaces its glyph, but runs that were already built keep the old text.
void RichText::SetSpriteGlyph(std::string name, std::string glyph) { SpriteGlyphs()[std::move(name)] = std::move(glyph); }

// literalStart marks the first character not yet handed to the builder, and i is the scan
// position. For "a<b>c</b>", the tag at 1 flushes "a" and moves literalStart to 4; the one at 5
// flushes "c" in bold and moves it to 9, the end, so the final Append adds nothing.
std::vector<TextRun> RichText::Parse(std::string_view source, const TextStyle& base) {
    RunBuilder builder(base);
    size_t literalStart = 0;
    size_t i = 0;
    while (i < source.size()) {
        if (source[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = source.find('>', i + 1);
        // With no '>' left there can be no further tag; the final Append emits the rest as it
        // stands.
        if (close == std::string_view::npos) break;
        // A '<' inside the candidate means this one was literal and the next may start a tag.
        const size_t innerOpen = source.find('<', i + 1);
        if (innerOpen != std::string_view::npos && innerOpen < close) {
            i = innerOpen;
            continue;
        }
        auto tag = ParseTag(source.substr(i + 1, close - i - 1));
        if (tag) {
            // Flush the literal text in the style before the tag, then try the tag.
            builder.Append(source.substr(literalStart, i - literalStart));
            if (builder.Apply(*tag)) {
                literalStart = close + 1;
            } else {
                // The text before the refused tag is already flushed, so the literal restarts at
                // its '<'. Leaving literalStart alone would emit that text twice.
                literalStart = i;
            }
        }
        // When ParseTag refused the body, literalStart has not moved, so the candidate is emitted
        // with the text around it.
        i = close + 1;
    }
    builder.Append(source.substr(literalStart));
    return builder.Take();
}

// Only the text is kept, so the base style does not affect the result. Sprite tags leave their
// glyph in it.
std::string RichText::Strip(std::string_view source) {
    std::string plain;
    for (const TextRun& run : Parse(source, TextStyle{})) plain += run.text;
    return plain;
}

}  // namespace engine
