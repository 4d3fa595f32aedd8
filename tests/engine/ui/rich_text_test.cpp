/*
 * Checks the path from markup to styled runs: hex text becomes a colour, tags change the current
 * style, and the text between them comes out as runs that carry their complete style. The parser
 * is tested through a table of sources and expected runs, then through Strip, which removes the
 * same tags, and through Text, which keeps its runs in step with its source and base style. Input
 * that cannot be understood as a tag is expected back as literal text, not as an error.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine_test {
using namespace engine;
// Readable failures.
void PrintTo(const TextRun& run, std::ostream* os) {
    *os << '"' << run.text << "\" size " << run.style.size << ' ' << run.style.color.ToHex() << (run.style.bold ? " bold" : "");
}
}  // namespace engine_test

using engine::Color;
using engine::RichText;
using engine::TextRun;
using engine::TextStyle;

namespace {

// The style outside any tag. Cases expect it unchanged both before a tag opens and after the last
// one closes.
const TextStyle kBase{24.0f, Color::White(), false};

// Spells out all three fields because a run holds its resolved style, not the difference from the
// base.
TextStyle Style(float size, Color color, bool bold) { return {size, color, bold}; }

// A source and the full list of runs it must give, in order. An empty list means that nothing is
// left to draw.
struct TagCase {
    const char* source;
    std::vector<TextRun> runs;
};

// Three bytes give an opaque colour, equal to what a six-digit hex tag yields.
const Color kRed = Color::FromBytes(255, 0, 0);
const Color kBlue = Color::FromBytes(0, 0, 255);

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TagCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.source; }

class RichTextParse : public ::testing::TestWithParam<TagCase> {};

// Compares whole vectors, so a run that is split, missing or left over fails as surely as a wrong
// style.
TEST_P(RichTextParse, GivesStyledRuns) {
    const TagCase& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.source, kBase), c.runs) << c.source;
}

// Each kind of tag keeps its own stack of open values. In the nested colour case the first
// </color> drops blue and returns to red, and the second returns to the base. In <b><b>x</b>y</b>z
// the inner closing leaves bold on, so x and y share a style and merge into one run. A closing tag
// matches only its own kind, which is why </color> after <size=30> stays as text. Eight-digit
// colours end in alpha, so 80 gives 128.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(TagCase{"plain", {{"plain", kBase}}}, TagCase{"", {}},
                      TagCase{"a<b>b</b>c", {{"a", kBase}, {"b", Style(24, Color::White(), true)}, {"c", kBase}}},
                      TagCase{"<size=40>big</size> small", {{"big", Style(40, Color::White(), false)}, {" small", kBase}}},
                      TagCase{"<size=12.5>x", {{"x", Style(12.5f, Color::White(), false)}}},
                      TagCase{"<color=#FF0000>red</color>", {{"red", Style(24, kRed, false)}}},
                      TagCase{"<color=#00FF0080>half</color>", {{"half", Style(24, Color::FromBytes(0, 255, 0, 128), false)}}},
                      // The shorthand colour opens like <color=...> and </color> closes it.
                      TagCase{" <#FBFF00FF>$ 5 Million</color> Godfather",
                              {{" ", kBase}, {"$ 5 Million", Style(24, Color::FromBytes(251, 255, 0, 255), false)}, {" Godfather", kBase}}},
                      TagCase{"spend <#fff200>12</color>?",
                              {{"spend ", kBase}, {"12", Style(24, Color::FromBytes(255, 242, 0), false)}, {"?", kBase}}},
                      TagCase{"<#FF0000>open to the end", {{"open to the end", Style(24, kRed, false)}}},
                      TagCase{"<#FF0000><color=#0000FF>b</color>r</color>x",
                              {{"b", Style(24, kBlue, false)}, {"r", Style(24, kRed, false)}, {"x", kBase}}},
                      TagCase{"<#12345>x", {{"<#12345>x", kBase}}}, TagCase{"<#GGGGGG>x", {{"<#GGGGGG>x", kBase}}},
                      TagCase{"</#FF0000>x", {{"</#FF0000>x", kBase}}},
                      // Nesting restores the outer style at each closing tag.
                      TagCase{"<b>x<color=#0000FF>y<size=10>z</size>w</color></b>v",
                              {{"x", Style(24, Color::White(), true)},
                               {"y", Style(24, kBlue, true)},
                               {"z", Style(10, kBlue, true)},
                               {"w", Style(24, kBlue, true)},
                               {"v", kBase}}},
                      TagCase{"<size=10>a<size=20>b</size>c</size>d",
                              {{"a", Style(10, Color::White(), false)},
                               {"b", Style(20, Color::White(), false)},
                               {"c", Style(10, Color::White(), false)},
                               {"d", kBase}}},
                      TagCase{"<b><b>x</b>y</b>z", {{"xy", Style(24, Color::White(), true)}, {"z", kBase}}},
                      // Open tags run to the end.
                      TagCase{"<color=#FF0000><b>to the end", {{"to the end", Style(24, kRed, true)}}},
                      // Unknown or malformed tags, and closings with nothing open, stay as text.
                      TagCase{"<i>it</i>", {{"<i>it</i>", kBase}}}, TagCase{"<size=big>x", {{"<size=big>x", kBase}}},
                      TagCase{"<size=-3>x", {{"<size=-3>x", kBase}}}, TagCase{"<color=red>x</color>", {{"<color=red>x</color>", kBase}}},
                      TagCase{"<color=#12345>x", {{"<color=#12345>x", kBase}}}, TagCase{"<b=1>x", {{"<b=1>x", kBase}}},
                      TagCase{"a</b>b", {{"a</b>b", kBase}}}, TagCase{"x</size>y</color>", {{"x</size>y</color>", kBase}}},
                      TagCase{"<size=30>a</color>b", {{"a</color>b", Style(30, Color::White(), false)}}},
                      // A lone '<' is text, and a tag right after it still counts.
                      TagCase{"1 < 2 <b>x</b>", {{"1 < 2 ", kBase}, {"x", Style(24, Color::White(), true)}}},
                      TagCase{"a<<b>c", {{"a<", kBase}, {"c", Style(24, Color::White(), true)}}}, TagCase{"tail <b", {{"tail <b", kBase}}},
                      // Empty stretches vanish and equal neighbours merge.
                      TagCase{"<b></b>", {}}, TagCase{"a<b></b>b", {{"ab", kBase}}}));

// The two size and colour pairs go, while the <i> pair survives just as it would in a parsed run.
TEST(RichText, StripKeepsUnknownTagsAndDropsKnownOnes) {
    EXPECT_EQ(RichText::Strip("<size=30><color=#FFD700>$1.5K</color></size> per <i>sec</i>"), "$1.5K per <i>sec</i>");
}

TEST(Text, RunsFollowTheTextAndTheBaseStyle) {
    engine::Text text("<b>Level</b> 3");
    EXPECT_EQ(text.PlainText(), "Level 3");
    // An ASSERT, since the lines below index into the runs. They are "Level" in bold and " 3" in
    // the base style.
    ASSERT_EQ(text.Runs().size(), 2u);
    EXPECT_EQ(text.Runs()[1].style.size, 24.0f);

    // Changing the base style re-parses: stale runs would keep the old size and colour.
    text.SetFontSize(40.0f);
    // The new base size reaches the run while its bold, which comes from the tag, is kept.
    EXPECT_EQ(text.Runs()[0].style, Style(40, Color::White(), true));
    text.SetColor(kRed);
    EXPECT_EQ(text.Runs()[0].style, Style(40, kRed, true));
    EXPECT_EQ(text.Runs()[1].style, Style(40, kRed, false));

    // Replacing the text replaces the runs too. The tag's blue wins over the red base set above,
    // and text() still returns the markup as it was given.
    text.SetText("<color=#0000FF>Level</color> 4");
    EXPECT_EQ(text.PlainText(), "Level 4");
    EXPECT_EQ(text.Runs()[0].style.color, kBlue);
    EXPECT_EQ(text.text(), "<color=#0000FF>Level</color> 4");
}

// The four channel bytes count only when ok is true; refused rows fill them with zeros.
struct HexCase {
    const char* hex;
    bool ok;
    uint8_t r, g, b, a;
};

// Six or eight digits are accepted in either case, with or without the leading '#'. Six digits
// mean alpha 255, and in eight the last pair is alpha, so 40 gives 64. Three or seven digits and
// an empty string are refused.
TEST(Color, ParsesHexAndRejectsMalformed) {
    const HexCase cases[] = {
        {"#FF8000", true, 255, 128, 0, 255},
        {"#ff800040", true, 255, 128, 0, 64},
        {"00FF00", true, 0, 255, 0, 255},
        {"#FFF", false, 0, 0, 0, 0},
        {"#GG0000", false, 0, 0, 0, 0},
        {"#FF00000", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const HexCase& c : cases) {
        auto parsed = Color::TryParseHex(c.hex);
        // Has to stop the test on a mismatch, because the lines below dereference the optional.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.hex;
        if (!c.ok) continue;
        EXPECT_EQ(parsed->RedByte(), c.r) << c.hex;
        EXPECT_EQ(parsed->GreenByte(), c.g) << c.hex;
        EXPECT_EQ(parsed->BlueByte(), c.b) << c.hex;
        EXPECT_EQ(parsed->AlphaByte(), c.a) << c.hex;
    }
    // Writing gives back upper-case digits with the alpha pair included.
    EXPECT_EQ(Color::FromHex("#12AB34CD").ToHex(), "#12AB34CD");
}

}  // namespace
