#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The culture's number format. GCC 12 has no <format>, so these are written by hand.
struct Culture {
    std::string name = "en-US";
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    // Abbreviated month names, January first, as dates written with "MMM" show them.
    std::array<std::string, 12> monthAbbreviations{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    static Culture Invariant();  // "," groups, "." decimals
    static Culture German();     // "." groups, "," decimals (for tests of other cultures)
};

// Standard numeric format strings as the game uses them:
// "n0", "n2", "n3" (groups, fixed decimals, half away from zero), "f0".."f3" (no groups),
// "G" (15 significant digits), "R" (shortest round-trip), "0" and "0.00" (custom, no groups).
// Also "n"/"f" alone (2 decimals), "G<k>", and custom patterns of '0', '#', ',' and one '.'
// ("#,##0.##"). An unknown format logs a warning once and formats as "G".
//
// Rounding works on the number as written, not on its binary neighbour: the digits rounded are
// the shortest text that reads back to the same double, so 2.675 (stored as 2.67499999...) gives
// "2.68" in "n2", as a player who typed 2.675 expects. From 2^53 up every double is a whole
// number and all its digits are known, so those print their exact value (1e300 in "n0" shows
// the double's 301 exact digits); "G" and "R" always use the shortest text. A negative value
// that rounds to zero, and -0, print without a sign. NaN prints "NaN", infinities "∞" and "-∞".
// "G" and "R" switch to "1E+15" / "1E-05" when the exponent is at least 15 (or the precision
// asked of "G<k>") or below -4, so 0.0001 stays "0.0001".
std::string FormatNumber(double value, std::string_view format, const Culture& culture);
// Parses a number written in the culture: optional sign, digits in groups of three when group
// separators are used, the decimal separator, an exponent, surrounding spaces, "NaN" and "∞".
// nullopt on anything else, on trailing junk, and on values outside the double's range.
std::optional<double> ParseNumber(std::string_view text, const Culture& culture);

}  // namespace engine
