/*
 * Checks how large amounts become short text with a named unit, in two separate ways: MoneyText
 * with its built-in names for powers of a thousand, and UnitTableText with tables that the caller
 * passes in. Both choose a unit from the size of the value, divide, round and write the number in
 * the given culture. Most expectations sit at the edges, where rounding, a threshold, a sign or a
 * non-finite value changes the outcome. The cut to a 32-bit whole number is tested on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/device/culture.h"
#include "game/common/money_text.h"
#include "game/common/unit_table_text.h"
#include "game/common/whole_number.h"

namespace game_test {

namespace {

using game::MoneyText;

// One amount and its text in three forms. The unit keeps its leading space, so number and unit can
// be joined directly, and it is empty when no unit applies.
struct MoneyCase {
    double value;
    const char* forValue;         // GetStringForValue
    const char* withoutDecimals;  // GetStringForValueTemp
    const char* displayNumber;    // GetMoney's number text
    const char* displayUnit;      // GetMoney's unit text
};

// Shared by the culture and edge-case tables. The trace names the value and culture, as the
// failing line alone would not tell which row broke.
void ExpectMoneyTexts(const std::vector<MoneyCase>& cases, const engine::Culture& culture) {
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " in " << culture.name);
        EXPECT_EQ(MoneyText::ForValue(c.value, culture), c.forValue);
        EXPECT_EQ(MoneyText::ForValueWithoutDecimals(c.value, culture), c.withoutDecimals);
        const MoneyText::Parts parts = MoneyText::ForDisplay(c.value, culture);
        EXPECT_EQ(parts.number, c.displayNumber);
        EXPECT_EQ(parts.unit, c.displayUnit);
    }
}

TEST(MoneyText, TableInCommaGroupsAndPointDecimals) {
    ExpectMoneyTexts(
        {
            {0, "0", "0", "0", ""},
            {12.7, "12.70", "13", "12.70", ""},
            {12.004, "12", "12", "12.00", ""},
            {12.996, "13", "13", "13.00", ""},
            {1234.5678, "1,234.57", "1,235", "1,234.57", ""},
            {999999, "999,999", "999,999", "999,999", ""},
            {999999.5, "1,000 Thousand", "1,000 Thousand", "1,000", " Thousand"},
            {1000000, "1 Million", "1 Million", "1", " Million"},
            {1004999, "1 Million", "1 Million", "1", " Million"},
            {1234567, "1.23 Million", "1.23 Million", "1.23", " Million"},
            {999999999, "1,000 Million", "1,000 Million", "1,000", " Million"},
            {1000000000, "1 Billion", "1 Billion", "1", " Billion"},
            {123456789012, "123.46 Billion", "123.46 Billion", "123.46", " Billion"},
            {2.5e303, "2.50 Centillion", "2.50 Centillion", "2.50", " Centillion"},
            {5e306, "5 Uncentillion", "5 Uncentillion", "5", " Uncentillion"},
        },
        engine::Culture{});
}

// Only the separators change with the culture; the unit names stay the same.
TEST(MoneyText, TableInPointGroupsAndCommaDecimals) {
    ExpectMoneyTexts(
        {
            {12.7, "12,70", "13", "12,70", ""},
            {12.004, "12", "12", "12,00", ""},
            {1234.5678, "1.234,57", "1.235", "1.234,57", ""},
            {999999, "999.999", "999.999", "999.999", ""},
            {999999.5, "1.000 Thousand", "1.000 Thousand", "1.000", " Thousand"},
            {1234567, "1,23 Million", "1,23 Million", "1,23", " Million"},
            {999999999, "1.000 Million", "1.000 Million", "1.000", " Million"},
            {123456789012, "123,46 Billion", "123,46 Billion", "123,46", " Billion"},
            {2.5e303, "2,50 Centillion", "2,50 Centillion", "2,50", " Centillion"},
        },
        engine::Culture::German());
}

// However large the amount, a negative one is written in full with digit groups: -2500000 stays
// "-2,500,000". Dropping decimals rounds halves away from zero, so -1234.5 gives "-1,235".
TEST(MoneyText, NegativeAmountsNeverGetAUnit) {
    // Part of the integer-part rule: beyond the 32-bit range the cut saturates, and the
    // fraction it leaves behind still tells whole amounts from fractional ones.
    ExpectMoneyTexts(
        {
            {-5, "-5", "-5", "-5", ""},
            {-1234.5, "-1,234.50", "-1,235", "-1,234.50", ""},
            {-2500000, "-2,500,000", "-2,500,000", "-2,500,000", ""},
            {-3000000000.5, "-3,000,000,000.50", "-3,000,000,001", "-3,000,000,000.50", ""},
            {-1e20, "-100,000,000,000,000,000,000", "-100,000,000,000,000,000,000", "-100,000,000,000,000,000,000", ""},
        },
        engine::Culture{});
}

// Infinity is above every threshold and still must not pick up the largest unit.
TEST(MoneyText, NonFiniteAmountsAreWrittenPlainWithoutUnit) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    ExpectMoneyTexts(
        {
            {inf, "\u221E", "\u221E", "\u221E", ""},
            {-inf, "-\u221E", "-\u221E", "-\u221E", ""},
            {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN", "NaN", ""},
        },
        engine::Culture{});
}

// The index is the power, so names[102] stands for 10^306. The loop starts at 2 because 1,000
// itself is still written without a unit.
TEST(MoneyText, EveryPowerOfAThousandHasItsName) {
    const auto& names = MoneyText::PowerNames();
    ASSERT_EQ(names.size(), 103u);
    EXPECT_EQ(names[1], "Thousand");
    EXPECT_EQ(names[101], "Centillion");
    EXPECT_EQ(names[102], "Uncentillion");
    for (size_t k = 2; k < names.size(); ++k) {
        // Parsing the decimal text avoids the rounding error that repeated multiplication by 1000
        // would gather, which matters as the test probes the neighbouring double below each power.
        const double power = std::stod("1e" + std::to_string(3 * k));
        SCOPED_TRACE(testing::Message() << "1000^" << k);
        EXPECT_EQ(MoneyText::ForValue(power, engine::Culture{}), "1 " + std::string(names[k]));
        EXPECT_EQ(MoneyText::ForValue(power * 1.5, engine::Culture{}), "1.50 " + std::string(names[k]));
        // Just below a power the unit is the one before.
        EXPECT_EQ(MoneyText::ForDisplay(std::nextafter(power, 0.0), engine::Culture{}).unit, " " + std::string(names[k - 1]));
    }
    // With no name after the last, the number in front grows instead: 1.7977e308 / 1e306 = 179.77.
    EXPECT_EQ(MoneyText::ForValue(std::numeric_limits<double>::max(), engine::Culture{}), "179.77 Uncentillion");
}

// Converting an out-of-range double straight to int32_t is undefined in C++, so values beyond the
// range must end at its limits and NaN at 0.
TEST(WholeNumber, TruncatesTowardZeroAndSaturates) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const std::vector<std::pair<double, int32_t>> cases = {
        {12.9, 12},
        {-12.9, -12},
        {2147483647.5, kMax},
        {3e9, kMax},
        {-3e9, kMin},
        {1e300, kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(game::TruncateToInt32(value), expected) << value;
}

// Tables shaped like the world's: threshold 10^(6+3i) - 1, divisor 10^(6+3i).
struct SceneTables {
    std::vector<double> thresholds, divisors;
    std::vector<std::string> names;
    // Row 0 has threshold 999,999 and divisor 1e6, and row 99 has divisor 1e303. From row 4 on,
    // subtracting 1 is lost to double precision, so threshold and divisor are equal.
    explicit SceneTables(size_t rows) {
        for (size_t i = 0; i < rows; ++i) {
            const double power = std::stod("1e" + std::to_string(6 + 3 * i));
            thresholds.push_back(power - 1.0);
            divisors.push_back(power);
            names.push_back("U" + std::to_string(i));
        }
    }
    // Values without a unit are written with no decimals, whatever withUnit says.
    std::string Format(double value, game::Decimals withUnit, const engine::Culture& culture = {}) const {
        return game::UnitTableText::Format(value, thresholds, divisors, names, withUnit, game::Decimals::None, culture);
    }
};

// A value must exceed a threshold to take its row. 999,999,999 equals threshold 1, so it stays in
// row 0 and rounds to "1,000.00 U0". 1234.5 lies below every row and is rounded to "1,235".
TEST(UnitTableText, ValueAtAThresholdTakesTheUnitBelowAndSmallValuesAreWhole) {
    const SceneTables tables(100);
    struct Case {
        double value;
        const char* twoDecimals;
        const char* noDecimals;
    };
    const std::vector<Case> cases = {
        {0, "0", "0"},
        {1234.5, "1,235", "1,235"},
        {999999, "999,999", "999,999"},
        {1000000, "1.00 U0", "1 U0"},
        {1234567, "1.23 U0", "1 U0"},
        {999999999, "1,000.00 U0", "1,000 U0"},
        {1e18, "1,000.00 U3", "1,000 U3"},  // equal to threshold 4
        {2.5e303, "2.50 U99", "3 U99"},
        {-5e9, "-5,000,000,000", "-5,000,000,000"},
        {std::numeric_limits<double>::infinity(), "\u221E", "\u221E"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tables.Format(c.value, game::Decimals::Two), c.twoDecimals) << c.value;
        EXPECT_EQ(tables.Format(c.value, game::Decimals::None), c.noDecimals) << c.value;
    }
    EXPECT_EQ(tables.Format(1234567, game::Decimals::Two, engine::Culture::German()), "1,23 U0");
}

TEST(UnitTableText, OnlyTheFirstHundredRowsCountAndShortTablesAreSafe) {
    SceneTables tables(100);
    // A 101st row that would catch every value if it were read.
    tables.thresholds.push_back(-1e308);
    // If the extra row were used, dividing by 1 would leave 5 unchanged but add the name "Never",
    // so the plain "5" proves that it is ignored.
    tables.divisors.push_back(1.0);
    tables.names.push_back("Never");
    EXPECT_EQ(tables.Format(5, game::Decimals::Two), "5");
    // Stays on row 99: 1e306 / 1e303 = 1,000.
    EXPECT_EQ(tables.Format(1e306, game::Decimals::None), "1,000 U99");

    const SceneTables shortTables(3);
    EXPECT_EQ(shortTables.Format(5e12, game::Decimals::None), "5 U2");
    // The last row of a short table also takes everything above it: 1e20 / 1e12 = 100,000,000.
    EXPECT_EQ(shortTables.Format(1e20, game::Decimals::Two), "100,000,000.00 U2");
    // With empty tables no unit can apply, so the second Decimals argument decides and gives
    // "7.00".
    EXPECT_EQ(game::UnitTableText::Format(7, {}, {}, {}, game::Decimals::Two, game::Decimals::Two, engine::Culture{}), "7.00");
}

}  // namespace

}  // namespace game_test
