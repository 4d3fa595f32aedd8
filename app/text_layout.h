#pragma once
#include <string>
#include <vector>

#include "app/font_library.h"
#include "engine/ui/alignment.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace app {

// The box a text element is laid out in, in pixels, and how.
struct TextBox {
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    float pixelsPerUnit = 1.0f;  // font sizes are in reference units
    engine::HorizontalAlignment horizontal = engine::HorizontalAlignment::Center;
    engine::VerticalAlignment vertical = engine::VerticalAlignment::Middle;
    engine::TextWrap wrap = engine::TextWrap::Wrap;
    bool bestFit = false;
    float minFontSize = 10.0f;
};

// The rendered block: a tight surface and where its top-left sits relative to the box's.
struct TextBlock {
    SurfacePtr surface;
    int offsetX = 0;
    int offsetY = 0;
    int lineCount = 0;
    float fontScale = 1.0f;  // below 1 when best fit shrank the text
};

// Lays styled runs out in lines (wrapping at spaces, explicit line breaks, alignment, best fit)
// and rasterises them with SDL_ttf; emoji in the text come from the colour emoji font.
class TextLayout {
public:
    explicit TextLayout(FontLibrary& fonts) : m_fonts(fonts) {}

    TextBlock Render(const std::vector<engine::TextRun>& runs, const TextBox& box);
    // The width of the runs laid out on one line at their own sizes, in reference units.
    float Width(const std::vector<engine::TextRun>& runs);

private:
    struct Piece {
        std::string text;
        const engine::TextStyle* style = nullptr;
        bool emoji = false;
        bool space = false;
        bool lineBreak = false;
    };
    struct Placed {
        const Piece* piece = nullptr;
        int x = 0;
        int width = 0;
    };
    struct Line {
        std::vector<const Piece*> pieces;
        int width = 0;
        int ascent = 0;
        int height = 0;  // ascent plus descent
        int advance = 0;
    };

    std::vector<Piece> Split(const std::vector<engine::TextRun>& runs);
    std::vector<Line> Arrange(const std::vector<Piece>& pieces, const TextBox& request, float scale, int& widest);
    int PixelSize(const engine::TextStyle& style, const TextBox& request, float scale) const;
    TTF_Font* FontFor(const engine::TextStyle& style, const TextBox& request, float scale);
    int Measure(const Piece& piece, const TextBox& request, float scale);
    void MeasureLine(Line& line, const TextBox& request, float scale, const engine::TextStyle& base);

    FontLibrary& m_fonts;
};

}  // namespace app
