/*
 * Splits styled runs into pieces of text, emoji, space and line break, packs the pieces into
 * lines, and draws the lines into one surface. Lines point to pieces and pieces point to the
 * styles in the runs, so both must outlive the lines. Best fit repeats the packing at smaller
 * scales before anything is drawn. Measuring and drawing pick fonts and join neighbouring pieces
 * by the same rules; if one changes without the other, text no longer lands where it was measured.
 */
#include "app/text_layout.h"

#include <algorithm>
#include <cmath>

#include "app/pixel_ops.h"

namespace app {
namespace {

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xC3 promises one. A stray
        // continuation byte matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) ok = false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so the byte that broke it is read
        // again on its own. C3 41 becomes U+FFFD and then "A".
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kTextPresentation = 0xFE0E;

// Joiners, skin tones, tag characters and the keycap mark belong to the emoji before them.
bool ContinuesEmoji(char32_t cp) {
    // The text presentation selector is left out on purpose of this set, so Split drops it even
    // after an emoji.
    return cp == kZeroWidthJoiner || cp == kEmojiPresentation || (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F) ||
           cp == 0x20E3;
}

// Symbols that exist both as text and as emoji.
bool DualPresentation(char32_t cp) {
    return (cp >= 0x2190 && cp <= 0x21FF) || (cp >= 0x2300 && cp <= 0x23FF) || (cp >= 0x2460 && cp <= 0x27BF) ||
           (cp >= 0x2900 && cp <= 0x297F) || (cp >= 0x2B00 && cp <= 0x2BFF) || cp == 0x3030 || cp == 0x303D || cp == 0x3297 ||
           cp == 0x3299 || cp == 0x00A9 || cp == 0x00AE || cp == 0x2122;
}

SDL_Color ToSdl(const engine::Color& c) { return {c.RedByte(), c.GreenByte(), c.BlueByte(), c.AlphaByte()}; }

}  // namespace

std::vector<TextLayout::Piece> TextLayout::Split(const std::vector<engine::TextRun>& runs) {
    enum class Kind { None, Text, Emoji, Space };
    std::vector<Piece> pieces;
    for (const engine::TextRun& run : runs) {
        // Each run starts afresh, so a piece has exactly one style; a word that changes style
        // midway becomes several pieces.
        const std::vector<char32_t> cps = Decode(run.text);
        Kind current = Kind::None;
        auto begin = [&](Kind kind) {
            // Code points of one kind gather in one piece. Adjacent emoji therefore form a single
            // piece, which is measured and drawn as one image.
            if (kind == current && kind != Kind::None) return;
            Piece p;
            // Points into the caller's runs, which must stay alive and unmoved while the pieces
            // are in use.
            p.style = &run.style;
            p.emoji = kind == Kind::Emoji;
            p.space = kind == Kind::Space;
            pieces.push_back(std::move(p));
            current = kind;
        };
        for (size_t i = 0; i < cps.size(); ++i) {
            const char32_t cp = cps[i];
            const char32_t next = i + 1 < cps.size() ? cps[i + 1] : 0;
            // Dropped so that a CR LF pair makes one line break.
            if (cp == '\r') continue;
            if (cp == '\n') {
                Piece p;
                p.style = &run.style;
                p.lineBreak = true;
                pieces.push_back(std::move(p));
                // Without this reset, following text of the same kind would be appended to the
                // line break piece.
                current = Kind::None;
                continue;
            }
            if (current == Kind::Emoji && ContinuesEmoji(cp)) {
                Encode(cp, pieces.back().text);
                continue;
            }
            // With no emoji before them these marks have nothing to modify, so they are not passed
            // to the text font.
            if (cp == kEmojiPresentation || cp == kTextPresentation || cp == kZeroWidthJoiner) continue;
            if (cp == ' ' || cp == '\t' || cp == 0x3000) {
                begin(Kind::Space);
                // Tabs and ideographic spaces are each reduced to one plain space.
                pieces.back().text += ' ';
                continue;
            }
            bool emoji = false;
            if (cp >= 0x1F000 && cp <= 0x1FAFF) emoji = true;
            else if (DualPresentation(cp)) emoji = next == kEmojiPresentation || (!m_fonts.TextHasGlyph(cp) && m_fonts.emojiReady());
            // Without a ready emoji font the symbol goes to the text font instead of becoming a
            // piece that cannot be drawn.
            if (emoji && !m_fonts.emojiReady()) emoji = false;
            begin(emoji ? Kind::Emoji : Kind::Text);
            Encode(cp, pieces.back().text);
        }
    }
    return pieces;
}

int TextLayout::PixelSize(const engine::TextStyle& style, const TextBox& request, float scale) const {
    // Rounded to a whole pixel size of at least 1. Size 12 at 1.5 pixels per unit and scale 0.5
    // gives 9.
    return std::max(1, static_cast<int>(std::lround(style.size * request.pixelsPerUnit * scale)));
}

TTF_Font* TextLayout::FontFor(const engine::TextStyle& style, const TextBox& request, float scale) {
    return m_fonts.Text(style.bold ? FontWeight::Bold : FontWeight::Regular, PixelSize(style, request, scale));
}

int TextLayout::Measure(const Piece& piece, const TextBox& request, float scale) {
    TTF_Font* font = FontFor(*piece.style, request, scale);
    if (!font) return 0;
    if (piece.emoji) {
        SDL_Surface* glyph = m_fonts.EmojiGlyph(piece.text);
        if (!glyph || glyph->h <= 0) return 0;
        // The emoji is scaled to the height of the text font with its proportions kept: a 136 by
        // 128 glyph beside a font 32 high is 34 wide.
        return static_cast<int>(
            std::lround(static_cast<float>(glyph->w) * static_cast<float>(TTF_FontHeight(font)) / static_cast<float>(glyph->h)));
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, piece.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

void TextLayout::MeasureLine(Line& line, const TextBox& request, float scale, const engine::TextStyle& base) {
    line.width = 0;
    line.ascent = 0;
    int descent = 0;
    line.advance = 0;
    auto metrics = [&](const engine::TextStyle& style) {
        if (TTF_Font* font = FontFor(style, request, scale)) {
            line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            descent = std::max(descent, TTF_FontHeight(font) - TTF_FontAscent(font));
            line.advance = std::max(line.advance, TTF_FontLineSkip(font));
        }
    };
    // A blank line has no piece to take metrics from, so the base style gives it its height.
    if (line.pieces.empty()) metrics(base);
    for (size_t i = 0; i < line.pieces.size();) {
        const Piece& first = *line.pieces[i];
        metrics(*first.style);
        if (first.emoji) {
            line.width += Measure(first, request, scale);
            ++i;
            continue;
        }
        // Neighbours of one style are measured together, as they are drawn, so kerning matches.
        std::string joined;
        size_t j = i;
        while (j < line.pieces.size() && !line.pieces[j]->emoji && *line.pieces[j]->style == *first.style) joined += line.pieces[j++]->text;
        Piece group;
        group.text = std::move(joined);
        group.style = first.style;
        line.width += Measure(group, request, scale);
        i = j;
    }
    line.height = line.ascent + descent;
    // Keeps lines of mixed fonts from overlapping when the largest line skip is less than the
    // combined height.
    line.advance = std::max(line.advance, line.height);
}

float TextLayout::Width(const std::vector<engine::TextRun>& runs) {
    TextBox box;
    box.wrap = engine::TextWrap::Overflow;
    // Large enough that the box does not matter. Explicit line breaks still split the text, so the
    // result is the width of the widest line.
    box.boxWidth = 1.0e7f;
    box.boxHeight = 1.0e7f;
    const std::vector<Piece> pieces = Split(runs);
    int widest = 0;
    Arrange(pieces, box, 1.0f, widest);
    return static_cast<float>(widest);
}

std::vector<TextLayout::Line> TextLayout::Arrange(const std::vector<Piece>& pieces, const TextBox& request, float scale, int& widest) {
    std::vector<Line> lines(1);
    const bool wrap = request.wrap == engine::TextWrap::Wrap;
    // Half a pixel of tolerance for fractional boxes: a word of 100 pixels still fits a box 99.6
    // wide.
    const float maxWidth = request.boxWidth + 0.5f;
    int lineWidth = 0;
    // Spaces wait here until a word follows them, so those at the end of a line add no width and
    // do not shift its alignment.
    std::vector<const Piece*> spaces;
    for (size_t i = 0; i < pieces.size();) {
        const Piece& p = pieces[i];
        if (p.lineBreak) {
            lines.emplace_back();
            lineWidth = 0;
            spaces.clear();
            ++i;
            continue;
        }
        if (p.space) {
            spaces.push_back(&p);
            ++i;
            continue;
        }
        // A word runs to the next space or line break across styles and emoji, so a change of
        // style does not allow a wrap inside it.
        size_t end = i;
        int wordWidth = 0;
        while (end < pieces.size() && !pieces[end].space && !pieces[end].lineBreak) wordWidth += Measure(pieces[end++], request, scale);
        int spaceWidth = 0;
        for (const Piece* s : spaces) spaceWidth += Measure(*s, request, scale);
        Line* line = &lines.back();
        // An empty line takes the word however wide it is, since a new line would not help. At a
        // wrap the waiting spaces are dropped: 60 used, 5 of space and a word of 40 exceed a box
        // of 100, so the next line starts at 40.
        if (wrap && !line->pieces.empty() && static_cast<float>(lineWidth + spaceWidth + wordWidth) > maxWidth) {
            lines.emplace_back();
            line = &lines.back();
            lineWidth = 0;
        } else {
            // On an empty line the waiting spaces are kept too, which preserves indentation.
            line->pieces.insert(line->pieces.end(), spaces.begin(), spaces.end());
            lineWidth += spaceWidth;
        }
        spaces.clear();
        for (size_t k = i; k < end; ++k) line->pieces.push_back(&pieces[k]);
        lineWidth += wordWidth;
        i = end;
    }
    // Both branches yield a temporary copy, which the reference keeps alive to the end of the
    // function.
    const engine::TextStyle& base = pieces.empty() ? engine::TextStyle{} : *pieces.front().style;
    widest = 0;
    for (Line& line : lines) {
        // Replaces the piece-by-piece sums used for wrapping with widths measured over joined
        // neighbours, as they will be drawn.
        MeasureLine(line, request, scale, base);
        widest = std::max(widest, line.width);
    }
    return lines;
}

TextBlock TextLayout::Render(const std::vector<engine::TextRun>& runs, const TextBox& request) {
    TextBlock block;
    if (!m_fonts.textReady()) return block;
    const std::vector<Piece> pieces = Split(runs);
    if (std::none_of(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.space && !p.lineBreak && !p.text.empty(); }))
        return block;

    auto blockHeight = [](const std::vector<Line>& lines) {
        int h = 0;
        for (size_t i = 0; i < lines.size(); ++i) h += i + 1 < lines.size() ? lines[i].advance : lines[i].height;
        return h;
    };
    auto fits = [&](const std::vector<Line>& lines, int widest) {
        return static_cast<float>(widest) <= request.boxWidth + 0.5f && static_cast<float>(blockHeight(lines)) <= request.boxHeight + 0.5f;
    };

    int widest = 0;
    float scale = 1.0f;
    std::vector<Line> lines = Arrange(pieces, request, scale, widest);
    // Text that already fits keeps its size; best fit shrinks but does not enlarge.
    if (request.bestFit && !fits(lines, widest)) {
        // Search whole pixel sizes of the largest run, so only a few font sizes get opened.
        float largest = 0.0f;
        for (const engine::TextRun& run : runs) largest = std::max(largest, run.style.size);
        const int maxPx = std::max(1, static_cast<int>(std::lround(largest * request.pixelsPerUnit)));
        const int minPx = std::clamp(static_cast<int>(std::lround(request.minFontSize * request.pixelsPerUnit)), 1, maxPx);
        // The full size has just failed, so the search begins one below it. If nothing fits, the
        // minimum is used and the text overflows. With sizes 10 to 20 and 14 the largest that
        // fits, it tries 14, 17 and 15, and keeps 14.
        int lo = minPx, hi = maxPx - 1, best = minPx;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            int w = 0;
            // Every run shrinks by the same factor, so the ratios between their sizes hold up to
            // pixel rounding.
            if (fits(Arrange(pieces, request, static_cast<float>(mid) / static_cast<float>(maxPx), w), w)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        scale = static_cast<float>(best) / static_cast<float>(maxPx);
        lines = Arrange(pieces, request, scale, widest);
    }

    const int height = blockHeight(lines);
    if (widest <= 0 || height <= 0) return block;
    const float hf = engine::AlignmentFactor(request.horizontal);
    const float vf = engine::AlignmentFactor(request.vertical);
    std::vector<int> lineX;
    int left = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Negative when a line is wider than the box and the alignment factor is above zero, so
        // overflow spreads according to the alignment.
        lineX.push_back(static_cast<int>(std::lround((request.boxWidth - static_cast<float>(lines[i].width)) * hf)));
        // The leftmost line sets the surface's origin. In a box of 100 at factor 0.5, lines of 80
        // and 60 start at 10 and 20; the surface sits at 10 and the second line is drawn 10 inside
        // it.
        left = i == 0 ? lineX.back() : std::min(left, lineX.back());
    }
    block.surface = MakeSurface(widest, height);
    if (!block.surface) return block;
    block.offsetX = left;
    block.offsetY = static_cast<int>(std::lround((request.boxHeight - static_cast<float>(height)) * vf));
    block.lineCount = static_cast<int>(lines.size());
    block.fontScale = scale;

    int top = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int x = lineX[li] - left;
        for (size_t i = 0; i < line.pieces.size();) {
            const Piece& first = *line.pieces[i];
            TTF_Font* font = FontFor(*first.style, request, scale);
            // Measure counts such a piece as zero wide, so x stays where it is.
            if (!font) {
                ++i;
                continue;
            }
            // Puts all fonts of the line on one baseline: where the line's ascent is 20, a font
            // with ascent 14 starts 6 pixels lower.
            const int y = top + line.ascent - TTF_FontAscent(font);
            if (first.emoji) {
                const int w = Measure(first, request, scale);
                if (SDL_Surface* glyph = m_fonts.EmojiGlyph(first.text); glyph && w > 0) {
                    if (SurfacePtr scaled = Resample(*glyph, w, TTF_FontHeight(font))) CompositeOver(*scaled, *block.surface, x, y);
                }
                // Advances even if the glyph could not be drawn, because the measured line width
                // includes it.
                x += w;
                ++i;
                continue;
            }
            std::string joined;
            size_t j = i;
            // Joins the same neighbours as MeasureLine, so the drawn width and kerning match the
            // measured ones.
            while (j < line.pieces.size() && !line.pieces[j]->emoji && *line.pieces[j]->style == *first.style)
                joined += line.pieces[j++]->text;
            i = j;
            int w = 0, h = 0;
            TTF_SizeUTF8(font, joined.c_str(), &w, &h);
            // A group of nothing but spaces has no pixels to draw but still moves x by its width.
            if (joined.find_first_not_of(' ') != std::string::npos) {
                if (SurfacePtr glyphs{TTF_RenderUTF8_Blended(font, joined.c_str(), ToSdl(first.style->color))}) {
                    CompositeOver(*glyphs, *block.surface, x, y);
                }
            }
            x += w;
        }
        // Steps as blockHeight does, so the last line ends at the bottom of the surface.
        top += li + 1 < lines.size() ? line.advance : line.height;
    }
    return block;
}

}  // namespace app
