/*
 * Turns a money amount into text along two routes, chosen by HasPowerName. Finite amounts above
 * 999999 go to PowerText, which finds the largest fitting power in the table of Powers, divides by
 * it and takes the unit from PowerNames at the same index, so the two tables must stay aligned.
 * Everything else, including negative, infinite and NaN amounts, is written by N0 or N2 without a
 * unit. The public variants share the first route and differ in how they treat decimals on the
 * second, and in whether number and unit come back joined or apart. Apart from the two constant
 * tables nothing is kept between calls.
 */
#include "game/common/money_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/common/whole_number.h"

namespace game {
namespace {

// The limit itself is still written in full: with comma groups 999999 gives "999,999", and only
// amounts strictly above it take a named power.
constexpr double kLargestFullAmount = 999999.0;

// 1000^k as the nearest double of the decimal power, so the steps sit exactly where a
// player reads them (1e15, not a neighbour a repeated product might land on).
const std::array<double, MoneyText::kPowerCount>& Powers() {
    // Filled on the first call and shared afterwards. The entries rise strictly, which the binary
    // search in PowerText relies on.
    static const std::array<double, MoneyText::kPowerCount> powers = [] {
        std::array<double, MoneyText::kPowerCount> p{};
        for (size_t k = 0; k < p.size(); ++k) {
            // Entry 2 is parsed from "1e6" and the last, entry 102, from "1e306", still below the
            // largest double of about 1.8e308. The literal has no decimal point, so the C locale
            // that strtod follows cannot change how it reads.
            const std::string literal = "1e" + std::to_string(3 * k);
            p[k] = std::strtod(literal.c_str(), nullptr);
        }
        return p;
    }();
    return powers;
}

// Both helpers round rather than cut: 12.999 becomes "13" here and "13.00" in N2.
std::string N0(double value, const engine::Culture& culture) { return engine::FormatNumber(value, "n0", culture); }
std::string N2(double value, const engine::Culture& culture) { return engine::FormatNumber(value, "n2", culture); }

// A two-decimal text reads back as a whole number exactly when its decimals are "00".
bool ReadsWhole(const std::string& twoDecimals, const engine::Culture& culture) {
    // The separator belongs to the culture, so the suffix is built from it instead of assuming a
    // point: with a decimal comma "5,00" reads whole and "5,10" does not.
    const std::string suffix = culture.decimalSeparator + "00";
    // The length check has to come first because the subtraction is unsigned: for a text shorter
    // than the suffix it would wrap to a huge position and compare would throw std::out_of_range.
    return twoDecimals.size() >= suffix.size() && twoDecimals.compare(twoDecimals.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Guards the precondition of PowerText. Infinity would pass the comparison alone, land on the last
// power and be given its name. Negative amounts fail whatever their size, so they never get a
// unit.
bool HasPowerName(double value) { return std::isfinite(value) && value > kLargestFullAmount; }

}  // namespace

// The array lives for the whole run and its views point at string literals, so callers may keep
// the reference or a single name.
const std::array<std::string_view, MoneyText::kPowerCount>& MoneyText::PowerNames() {
    // A name's position is its exponent divided by three, so inserting or dropping one shifts the
    // unit of every entry after it. The fixed size rejects a surplus name at compile time, but a
    // missing one would leave an empty name at the end without an error.
    static constexpr std::array<std::string_view, kPowerCount> names = {"Hundred",
                                                                        "Thousand",
                                                                        "Million",
                                                                        "Billion",
                                                                        "Trillion",
                                                                        "Quadrillion",
                                                                        "Quintillion",
                                                                        "Sextillion",
                                                                        "Septillion",
                                                                        "Octillion",
                                                                        "Nonillion",
                                                                        "Decillion",
                                                                        "Undecillion",
                                                                        "Duodecillion",
                                                                        "Tredecillion",
                                                                        "Quattuordecillion",
                                                                        "Quindecillion",
                                                                        "Sexdecillion",
                                                                        "Septendecillion",
                                                                        "Octodecillion",
                                                                        "Novemdecillion",
                                                                        "Vigintillion",
                                                                        "Unvigintillion",
                                                                        "Duovigintillion",
                                                                        "Tresvigintillion",
                                                                        "Quattuorvigintillion",
                                                                        "Quinvigintillion",
                                                                        "Sexvigintillion",
                                                                        "Septenvigintillion",
                                                                        "Octovigintillion",
                                                                        "Novemvigintillion",
                                                                        "Trigintillion",
                                                                        "Untrigintillion",
                                                                        "Duotrigintillion",
                                                                        "Tretrigintillion",
                                                                        "Quattuortrigintillion",
                                                                        "Quintrigintillion",
                                                                        "Sextrigintillion",
                                                                        "Septentrigintillion",
                                                                        "Octotrigintillion",
                                                                        "Novemtrigintillion",
                                                                        "Quadragintillion",
                                                                        "Unquadragintillion",
                                                                        "Duoquadragintillion",
                                                                        "Trequadragintillion",
                                                                        "Quattuorquadragintillion",
                                                                        "Quinquadragintillion",
                                                                        "Sexquadragintillion",
                                                                        "Septquadragintillion",
                                                                        "Octoquadragintillion",
                                                                        "Novemquadragintillion",
                                                                        "Quinquagintillion",
                                                                        "Unquinquagintillion",
                                                                        "Duoquinquagintillion",
                                                                        "Trequinquagintillion",
                                                                        "Quattuorquinquagintillion",
                                                                        "Quinquinquagintillion",
                                                                        "Sexquinquagintillion",
                                                                        "Septquinquagintillion",
                                                                        "Octoquinquagintillion",
                                                                        "Novemquinquagintillion",
                                                                        "Sexagintillion",
                                                                        "Unsexagintillion",
                                                                        "Duosexagintillion",
                                                                        "Tresexagintillion",
                                                                        "Quattuorsexagintillion",
                                                                        "Quinsexagintillion",
                                                                        "Sexsexagintillion",
                                                                        "Septsexagintillion",
                                                                        "Octosexagintillion",
                                                                        "Novemsexagintillion",
                                                                        "Septuagintillion",
                                                                        "Unseptuagintillion",
                                                                        "Duoseptuagintillion",
                                                                        "Treseptuagintillion",
                                                                        "Quattuorseptuagintillion",
                                                                        "Quinseptuagintillion",
                                                                        "Sexseptuagintillion",
                                                                        "Septseptuagintillion",
                                                                        "Octoseptuagintillion",
                                                                        "Novemseptuagintillion",
                                                                        "Octogintillion",
                                                                        "Unoctogintillion",
                                                                        "Duooctogintillion",
                                                                        "Treoctogintillion",
                                                                        "Quattuoroctogintillion",
                                                                        "Quinoctogintillion",
                                                                        "Sexoctogintillion",
                                                                        "Septoctogintillion",
                                                                        "Octooctogintillion",
                                                                        "Novemoctogintillion",
                                                                        "Nonagintillion",
                                                                        "Unnonagintillion",
                                                                        "Duononagintillion",
                                                                        "Trenonagintillion",
                                                                        "Quattuornonagintillion",
                                                                        "Quinnonagintillion",
                                                                        "Sexnonagintillion",
                                                                        "Septnonagintillion",
                                                                        "Onctononagintillion",
                                                                        "Novemnonagintillion",
                                                                        "Centillion",
                                                                        "Uncentillion"};
    return names;
}

// Callers must have checked HasPowerName first. For 1234567 the power found is 1e6 at index 2, the
// quotient 1.234567 is written "1.23", and the parts are "1.23" and " Million".
MoneyText::Parts MoneyText::PowerText(double value, const engine::Culture& culture) {
    // Largest k with 1000^k <= value; a finite double stays below 1000^103, so k <= 102.
    const auto& powers = Powers();
    // Finds the first power above the value, so an exact power gets its own name: 1e6 stops at 1e9
    // and steps back to "Million". From 1e306 on no entry is larger, and the end iterator steps
    // back to the last one.
    const auto above = std::upper_bound(powers.begin(), powers.end(), value);
    // Amounts above 999999 lie past the first two powers, so k is at least 1 here. An amount below
    // 1 would make this unsigned subtraction wrap and index outside the table.
    const size_t k = static_cast<size_t>(above - powers.begin()) - 1;
    const double q = value / powers[k];

    Parts parts;
    // 5000000 divides to exactly 5 and needs no decimals. 5001000 gives 5.001, whose two-decimal
    // text "5.00" is cut back to "5" below, so both read "5 Million".
    if (q == std::trunc(q)) {
        parts.number = N0(q, culture);
    } else {
        parts.number = N2(q, culture);
        // Rounding to 0 decimals gives the same digits as the .00 text without its decimals.
        if (ReadsWhole(parts.number, culture)) parts.number.resize(parts.number.size() - culture.decimalSeparator.size() - 2);
    }
    // The blank is part of the unit, so callers that join the two parts must not add another.
    parts.unit.reserve(1 + PowerNames()[k].size());
    parts.unit.append(" ").append(PowerNames()[k]);
    return parts;
}

// Decimals appear only if they survive rounding to two places: 12.5 gives "12.50" but 12.004 gives
// "12".
std::string MoneyText::ForValue(double value, const engine::Culture& culture) {
    if (HasPowerName(value)) {
        Parts parts = PowerText(value, culture);
        return parts.number + parts.unit;
    }
    // Must come before the truncation below, since infinity and NaN have no 32-bit integer value.
    if (!std::isfinite(value)) return N0(value, culture);
    // Positive amounts that get here are at most 999999, so the whole part fits a 32-bit integer
    // and the subtraction leaves just the decimals: 12.5 leaves 0.5.
    const double fraction = value - static_cast<double>(TruncateToInt32(value));
    if (fraction == 0.0) return N0(value, culture);
    // Rounding can make the fraction read whole from either side: 0.004 becomes "0.00" and 0.999
    // becomes "1.00", so 12.004 is written "12" and 12.999 "13".
    return ReadsWhole(N2(fraction, culture), culture) ? N0(value, culture) : N2(value, culture);
}

std::string MoneyText::ForValueWithoutDecimals(double value, const engine::Culture& culture) {
    if (HasPowerName(value)) {
        Parts parts = PowerText(value, culture);
        return parts.number + parts.unit;
    }
    return N0(value, culture);
}

MoneyText::Parts MoneyText::ForDisplay(double value, const engine::Culture& culture) {
    if (HasPowerName(value)) return PowerText(value, culture);
    // NaN equals nothing, itself included, so without this line it would fall through to the
    // two-decimal format. Infinity equals its own truncation and would take n0 either way.
    if (!std::isfinite(value)) return {N0(value, culture), {}};
    // Tests the amount before any rounding, where ForValue tests the rounded fraction: 12.999
    // shows "13.00" here but "13" there.
    return {value == std::trunc(value) ? N0(value, culture) : N2(value, culture), {}};
}

}  // namespace game
