/*
 * Checks number formatting and parsing for cultures that differ in their group and decimal
 * separators. One table holds the invariant text for pairs of value and format, and the German
 * expectation is derived from it by swapping separators, so a row tests both. The parse tests feed
 * formatted text back and then go through lists of accepted and refused spellings, with an empty
 * optional meaning a refusal. The warning test replaces the process-wide log sink for a while and
 * puts the old one back.
 */
#include "engine/device/culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine_test {

namespace {

using engine::Culture;
using engine::FormatNumber;
using engine::ParseNumber;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The exact value of the double nearest 1e300, grouped.
const std::string k1e300 =
    "1,000,000,000,000,000,052,504,760,255,204,420,248,704,468,581,108,159,154,915,854,115,511,802,457,988,908,195,"
    "786,371,375,080,447,864,043,704,443,832,883,878,176,942,523,235,360,430,575,644,792,184,786,706,982,848,387,200,"
    "926,575,803,737,830,233,794,788,090,059,368,953,234,970,799,945,081,119,038,967,640,880,074,652,742,780,142,494,"
    "579,258,788,820,056,842,838,115,669,472,196,386,865,459,400,540,160";

// Works on invariant text only, where a comma can be nothing but a group separator.
std::string WithoutGroups(std::string text) {
    std::erase(text, ',');
    return text;
}

// German writes the same digits with the two separators swapped.
std::string InGerman(const std::string& invariant) {
    std::string text = invariant;
    // Swaps in a single pass; replacing all commas first would turn "1,234.5" into "1.234.5", and
    // the two separators could no longer be told apart.
    for (char& c : text) {
        if (c == ',') c = '.';
        else if (c == '.') c = ',';
    }
    return text;
}

struct FormatCase {
    double value;
    const char* format;
    std::string invariant;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
    // Seventeen significant digits identify a double, so 2.675 is shown as 2.6749999999999998,
    // much closer to the value really stored.
    return out << std::setprecision(17) << c.value << " as \"" << c.format << "\"";
}

// Fixed decimals round half away from zero on the shortest text that reads back as the same
// double, not on the stored binary value: 2.675 is stored slightly below the tie, yet "n2" gives
// 2.68. Whole digits of large values are exact, as 2^60 shows. A negative value that rounds to
// zero loses its sign: -0.001 gives "0.00", while -0.005 gives "-0.01". "G" with a precision turns
// scientific when the exponent reaches it, so 123456 in "G5" becomes 1.2346E+05. In patterns "0"
// forces a digit and "#" does not, so 0.5 in "#.##" is ".5".
const std::vector<FormatCase> kFormatCases = {
    // Groups and fixed decimals.
    {0.0, "n0", "0"},
    {-0.0, "n0", "0"},
    {123.0, "n0", "123"},
    {1234.0, "n0", "1,234"},
    {1234567.891, "n0", "1,234,568"},
    {-1234567.891, "n0", "-1,234,568"},
    {999.5, "n0", "1,000"},
    {999999.5, "n0", "1,000,000"},
    {0.5, "n0", "1"},
    {2.5, "n0", "3"},
    {-0.5, "n0", "-1"},
    {-0.4, "n0", "0"},
    {1e15, "n0", "1,000,000,000,000,000"},
    {1e21, "n0", "1,000,000,000,000,000,000,000"},
    {1152921504606846976.0, "n0", "1,152,921,504,606,846,976"},  // 2^60: exact, not 1,152,921,504,606,847,000
    {123456789012345678.0, "n0", "123,456,789,012,345,680"},
    {1e300, "n0", k1e300},
    {-1e300, "n0", "-" + k1e300},
    {0.05, "n1", "0.1"},
    {0.25, "n1", "0.3"},
    {-1234.56, "n1", "-1,234.6"},
    {9.96, "n1", "10.0"},
    {0.0, "n2", "0.00"},
    {2.675, "n2", "2.68"},
    {1.005, "n2", "1.01"},
    {0.125, "n2", "0.13"},
    {-2.675, "n2", "-2.68"},
    {1234.5, "n2", "1,234.50"},
    {-1234.567, "n2", "-1,234.57"},
    {0.1 + 0.2, "n2", "0.30"},
    {0.001, "n2", "0.00"},
    {-0.001, "n2", "0.00"},
    {-0.005, "n2", "-0.01"},
    {999999.995, "n2", "1,000,000.00"},
    {5e-324, "n2", "0.00"},
    {1e21, "n2", "1,000,000,000,000,000,000,000.00"},
    {1e300, "n2", k1e300 + ".00"},
    {1234.5678, "n3", "1,234.568"},
    {0.0005, "n3", "0.001"},
    {1.0005, "n3", "1.001"},
    {1234.5, "n", "1,234.50"},
    {1234.5, "N2", "1,234.50"},
    // Fixed decimals, no groups.
    {1234567.5, "f0", "1234568"},
    {-2.5, "f0", "-3"},
    {-0.0, "f0", "0"},
    {1234.25, "f1", "1234.3"},
    {2.675, "f2", "2.68"},
    {1e21, "f2", "1000000000000000000000.00"},
    {1e300, "F0", WithoutGroups(k1e300)},
    {0.0005, "f3", "0.001"},
    {-0.0004, "f3", "0.000"},
    {12.0, "f3", "12.000"},
    // 15 significant digits; scientific from exponent 15 up and below -5.
    {0.0, "G", "0"},
    {-0.0, "G", "0"},
    {1234.5, "G", "1234.5"},
    {-2.5, "G", "-2.5"},
    {0.1 + 0.2, "G", "0.3"},
    {1.0 / 3.0, "G", "0.333333333333333"},
    {999999999999999.0, "G", "999999999999999"},
    {100000000000000.0, "G", "100000000000000"},
    {999999999999999.9, "G", "1E+15"},  // rounding to 15 digits reaches the next exponent
    {1e15, "G", "1E+15"},
    {123456789012345678.0, "G", "1.23456789012346E+17"},
    {-123456789012345678.0, "G", "-1.23456789012346E+17"},
    {1e300, "G", "1E+300"},
    {0.0001, "G", "0.0001"},
    {0.00001, "G", "1E-05"},
    {0.000012345, "G", "1.2345E-05"},
    {5e-324, "G", "5E-324"},  // the shortest text's digits, like every other rounding here
    {123456.0, "G5", "1.2346E+05"},
    {12345.0, "G5", "12345"},
    {1e15, "g", "1e+15"},
    {1234.5, "", "1234.5"},
    // Shortest round trip, same layout as "G".
    {0.1 + 0.2, "R", "0.30000000000000004"},
    {0.1, "R", "0.1"},
    {-0.0, "R", "0"},
    {123456789012345.6, "R", "123456789012345.6"},
    {1e15, "R", "1E+15"},
    {123456789012345678.0, "R", "1.2345678901234568E+17"},
    {1e-5, "R", "1E-05"},
    {5e-324, "R", "5E-324"},
    {1.7976931348623157e308, "R", "1.7976931348623157E+308"},
    // Custom patterns.
    {2.5, "0", "3"},
    {1234567.0, "0", "1234567"},
    {-0.4, "0", "0"},
    {5.0, "00", "05"},
    {2.675, "0.00", "2.68"},
    {1234.5, "0.00", "1234.50"},
    {0.0, "0.00", "0.00"},
    {-1.005, "0.00", "-1.01"},
    {1234.5, "#,##0.##", "1,234.5"},
    {1234.0, "#,##0.##", "1,234"},
    {0.005, "#,##0.##", "0.01"},
    {0.5, "#.##", ".5"},
};

TEST(CultureFormat, FormatsEveryCaseInBothCultures) {
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(FormatNumber(c.value, c.format, Culture::Invariant()), c.invariant) << c;
        // Only the separators differ between the two cultures; signs, digits and the exponent part
        // stay the same.
        EXPECT_EQ(FormatNumber(c.value, c.format, Culture::German()), InGerman(c.invariant)) << c;
    }
}

// The symbol replaces the whole pattern: no decimals, groups or padding are added, and only
// infinity keeps a sign.
TEST(CultureFormat, NonFiniteValuesPrintTheirSymbolsInEveryFormat) {
    for (const char* format : {"n0", "n2", "f0", "f3", "G", "R", "0", "0.00"}) {
        for (const Culture& culture : {Culture::Invariant(), Culture::German()}) {
            EXPECT_EQ(FormatNumber(std::nan(""), format, culture), "NaN") << format;
            EXPECT_EQ(FormatNumber(kInf, format, culture), "\u221E") << format;
            EXPECT_EQ(FormatNumber(-kInf, format, culture), "-\u221E") << format;
        }
    }
}

TEST(CultureFormat, SeparatorsMayBeLongerThanOneByte) {
    // French groups with a narrow no-break space (three bytes in UTF-8).
    const Culture french{"fr-FR", "\u202F", ","};
    EXPECT_EQ(FormatNumber(1234567.891, "n2", french), "1\u202F234\u202F567,89");
    EXPECT_EQ(FormatNumber(-0.000012345, "G", french), "-1,2345E-05");
    // The group separator has to be matched as a sequence of bytes, since its three bytes do not
    // fit one char.
    EXPECT_EQ(ParseNumber("1\u202F234\u202F567,89", french), 1234567.89);
}

TEST(CultureFormat, UnknownFormatWarnsOnceAndFallsBackToGeneral) {
    std::vector<std::string> warnings;
    // The sink captures a local vector by reference, so it must be removed before the test
    // returns. Only non-fatal checks stand between here and the restore, so a failing one cannot
    // skip it.
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    EXPECT_EQ(FormatNumber(1234.5, "q7", Culture::Invariant()), "1234.5");
    EXPECT_EQ(FormatNumber(0.00001, "q7", Culture::Invariant()), "1E-05");
    EXPECT_EQ(FormatNumber(1.0, "n123", Culture::Invariant()), "1");
    engine::Log::SetSink(std::move(previous));
    // "q7" was used twice but warned once; "n123" is another unknown format and adds the second
    // warning.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("q7"), std::string::npos);
    EXPECT_NE(warnings[1].find("n123"), std::string::npos);
}

TEST(CultureParse, ShortestTextReadsBackBitForBit) {
    const std::vector<double> values = {0.0,           0.1 + 0.2, 1.0 / 3.0, -2.675, 1e15, 123456789012345678.0,   1e300,
                                        -1e-300,       5e-324,    1e-5,      0.0001, 1e21, 1.7976931348623157e308, 1234.5,
                                        -987654321.125};
    for (const Culture& culture : {Culture::Invariant(), Culture::German()}) {
        for (double v : values) {
            const std::string text = FormatNumber(v, "R", culture);
            const auto back = ParseNumber(text, culture);
            ASSERT_TRUE(back.has_value()) << text;
            // Compares bytes because == treats 0.0 and -0.0 as equal. Negative zero itself would
            // not survive this trip, since "R" writes it as "0".
            EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << text;
        }
    }
}

TEST(CultureParse, GroupedTextReadsBackAsTheRoundedValue) {
    for (const Culture& culture : {Culture::Invariant(), Culture::German()}) {
        // An empty optional never equals a number, so a refused parse fails these checks too.
        EXPECT_EQ(ParseNumber(FormatNumber(1234567.891, "n2", culture), culture), 1234567.89);
        EXPECT_EQ(ParseNumber(FormatNumber(-2.675, "n2", culture), culture), -2.68);
        EXPECT_EQ(ParseNumber(FormatNumber(1e21, "n0", culture), culture), 1e21);
        // All 301 digits go in, and the nearest double that comes out is the original value.
        EXPECT_EQ(ParseNumber(FormatNumber(1e300, "n0", culture), culture), 1e300);
    }
}

struct ParseCase {
    const char* text;
    std::optional<double> expected;
};

TEST(CultureParse, AcceptsTheCulturesSpellingAndRejectsTheRest) {
    // The first group has one to three digits and each later one exactly three, so "1,23" and
    // "12345,678" are refused rather than read loosely. Blanks around the number and one leading
    // sign are allowed. A number too large for a double is refused, not turned into infinity,
    // though the infinity symbol itself is accepted.
    const std::vector<ParseCase> invariant = {
        {"0", 0.0},
        {"1234", 1234.0},
        {"1,234,567.5", 1234567.5},
        {"-1,234", -1234.0},
        {"+12", 12.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1.5E+3", 1500.0},
        {"2e-5", 2e-5},
        {"  42\t", 42.0},
        {"1,000e3", 1e6},
        {"\u221E", kInf},
        {"-\u221E", -kInf},
        {"-Infinity", -kInf},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 234", std::nullopt},
        {"1,23", std::nullopt},
        {"1,2345", std::nullopt},
        {"12345,678", std::nullopt},
        {",123", std::nullopt},
        {"1,,234", std::nullopt},
        {"1,234,", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"0x10", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
    };
    for (const ParseCase& c : invariant) EXPECT_EQ(ParseNumber(c.text, Culture::Invariant()), c.expected) << '"' << c.text << '"';

    // "1,2,3" fails because the comma is now the decimal separator and may appear only once.
    const std::vector<ParseCase> german = {
        {"1.234,5", 1234.5},       {"1,5", 1.5},
        {"-0,25", -0.25},          {"1.234.567", 1234567.0},
        {"1.5", std::nullopt},  // a group of one digit: an invariant decimal typed in German
        {"1,234.5", std::nullopt}, {"1,2,3", std::nullopt},
    };
    for (const ParseCase& c : german) EXPECT_EQ(ParseNumber(c.text, Culture::German()), c.expected) << '"' << c.text << '"';
}

// Kept apart from the tables because NaN compares unequal to itself, so an EXPECT_EQ against an
// expected NaN would fail.
TEST(CultureParse, ReadsNaN) {
    const auto nan = ParseNumber("NaN", Culture::Invariant());
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

}  // namespace

}  // namespace engine_test
