/*
 * Lays out rich text in boxes with real fonts and checks the resulting surface: its size, offset,
 * line count and font scale, and how many coloured pixels it holds. Each test goes through the
 * fixture's Render, which parses the markup at size 24 and hands it to the layout. The
 * expectations are mostly bounds or comparisons between two renderings, so they don't depend on
 * exact glyph widths.
 */
#include <gtest/gtest.h>

#include "app/font_library.h"
#include "app/text_layout.h"
#include "engine/ui/rich_text.h"

namespace app_test {

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test draws without fonts.
    void SetUp() override { ASSERT_TRUE(fonts.Open().ok()); }
    app::TextBlock Render(const std::string& source, float width, float height, engine::TextWrap wrap = engine::TextWrap::Wrap,
                          bool bestFit = false) {
        engine::TextStyle style;
        style.size = 24.0f;
        app::TextBox box;
        box.boxWidth = width;
        box.boxHeight = height;
        box.wrap = wrap;
        box.bestFit = bestFit;
        box.minFontSize = 8.0f;
        return layout.Render(engine::RichText::Parse(source, style), box);
    }
    // Counts pixels that are mostly opaque and far from grey: colour, not glyph ink.
    static int Coloured(const SDL_Surface& s) {
        int n = 0;
        for (int y = 0; y < s.h; ++y) {
            // The pitch is in bytes and may include padding, so the row is found with a byte
            // pointer before the cast. The pixels are read as 32-bit values with alpha in the top
            // byte, then red, green and blue.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch);
            for (int x = 0; x < s.w; ++x) {
                const uint32_t p = row[x];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Only neighbouring channels are compared. Pure red differs by 255 and counts;
                // white and greys differ by 0; a pale tone such as 255, 200, 150 differs by 55 and
                // 50 and doesn't count.
                if ((p >> 24) > 200 && (std::abs(r - g) > 60 || std::abs(g - b) > 60)) ++n;
            }
        }
        return n;
    }

    app::FontLibrary fonts;
    // Built from fonts, so it must stay declared after it: members are constructed in order and
    // destroyed in reverse.
    app::TextLayout layout{fonts};
};

TEST_F(TextLayoutTest, WrapsAtSpacesToStayInsideTheBox) {
    const app::TextBlock one = Render("Idle Empire earns money", 1000, 200);
    const app::TextBlock wrapped = Render("Idle Empire earns money", 150, 200);
    ASSERT_TRUE(one.surface && wrapped.surface);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.surface->w, 150);
    EXPECT_GT(wrapped.surface->h, one.surface->h);
    // Centred in its box both ways.
    EXPECT_NEAR(one.offsetX * 2 + one.surface->w, 1000, 2);
    // Halving the spare room in whole pixels can lose one, which the tolerance of 2 covers.
    EXPECT_NEAR(one.offsetY * 2 + one.surface->h, 200, 2);
}

TEST_F(TextLayoutTest, ExplicitLineBreaksAndOverflowKeepLines) {
    // The empty line between the two breaks counts as a line of its own.
    EXPECT_EQ(Render("one\ntwo\n\nfour", 1000, 400).lineCount, 4);
    const app::TextBlock overflow = Render("a long line that does not wrap", 50, 40, engine::TextWrap::Overflow);
    EXPECT_EQ(overflow.lineCount, 1);
    EXPECT_GT(overflow.surface->w, 50);
    EXPECT_LT(overflow.offsetX, 0);  // centred, so it spills out on both sides
}

TEST_F(TextLayoutTest, BestFitShrinksUntilItFits) {
    const app::TextBlock fitted = Render("A rather long label for a small box", 120, 40, engine::TextWrap::Wrap, true);
    ASSERT_TRUE(fitted.surface);
    EXPECT_LT(fitted.fontScale, 1.0f);
    // One pixel over the box is allowed for rounding.
    EXPECT_LE(fitted.surface->w, 121);
    EXPECT_LE(fitted.surface->h, 41);
    // Text that already fits keeps its size; it isn't enlarged to fill the box.
    EXPECT_FLOAT_EQ(Render("Short", 120, 40, engine::TextWrap::Wrap, true).fontScale, 1.0f);
}

TEST_F(TextLayoutTest, StyledRunsAndEmojiDrawInOneBlock) {
    const app::TextBlock plain = Render("Pay 100", 1000, 100);
    const app::TextBlock big = Render("Pay <size=48>100</size>", 1000, 100);
    EXPECT_GT(big.surface->h, plain.surface->h);
    EXPECT_GT(big.surface->w, plain.surface->w);
    EXPECT_GT(Coloured(*Render("<color=#FF0000>red</color>", 1000, 100).surface), 20);
    // The baseline for the counts around it: ordinary text has no coloured pixels, so those found
    // elsewhere come from the tag or the emoji.
    EXPECT_EQ(Coloured(*plain.surface), 0);
    // A pizza after the words comes from the colour emoji font.
    const app::TextBlock emoji = Render("Pizza \xF0\x9F\x8D\x95", 1000, 100);
    EXPECT_GT(Coloured(*emoji.surface), 100);
    EXPECT_EQ(emoji.lineCount, 1);
}

TEST_F(TextLayoutTest, NothingToDrawGivesNoSurface) {
    // Empty text, spaces alone and tags without content all give a null surface, so a caller has
    // to check before using it.
    EXPECT_FALSE(Render("", 100, 100).surface);
    EXPECT_FALSE(Render("   ", 100, 100).surface);
    EXPECT_FALSE(Render("<b></b>", 100, 100).surface);
}

}  // namespace

}  // namespace app_test
