/*
 * Converts doubles to text and text to doubles using a culture's separators. Formatting takes NaN,
 * infinity and the sign off first, then turns the magnitude into decimal digits with a point
 * position; rounding and layout work on those digits, not on the double. The layout step leaves
 * the digits rounded, and the sign is decided last from whether anything remains. Parsing rewrites
 * the input with "." as its decimal point while checking the grouping, then hands the result to
 * from_chars. The set of formats already warned about is the one piece of shared state, and a
 * mutex guards it.
 */
#include "engine/device/culture.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

// The month names are left out here, so they keep the English defaults of the struct.
Culture Culture::Invariant() { return Culture{"", ",", "."}; }

Culture Culture::German() {
    return Culture{"de-DE", ".", ",", {"Jan", "Feb", "M\u00e4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}};
}

namespace {

constexpr const char* kInfinity = "\u221E";
// Serves "G" both as its digit count and as the exponent where it turns scientific; "R" takes just
// the threshold.
constexpr int kGeneralPrecision = 15;
// Above this every double is a whole number whose digits are all significant.
constexpr double kExactFrom = 9007199254740992.0;  // 2^53

// A non-negative decimal: value = digits * 10^(point - digits.size()); no leading or trailing
// zeros in digits, and empty digits mean zero.
struct Decimal {
    // 1234.5 is "12345" with point 4, and 0.00012 is "12" with point -3.
    std::string digits;
    int point = 0;  // digits before the decimal point; may be negative or exceed digits.size()
};

// The point counts from the front, so dropping zeros at the back leaves the value unchanged.
void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero has one form. A leftover point of 3 would make IntegerDigits print "000".
    if (d.digits.empty()) d.point = 0;
}

// The choice matters from 2^53 up: for 1e23 the shortest digits are "1", while the exact expansion
// is 99999999999999991611392.
enum class Digits { Shortest, ExactWholeNumbers };

// magnitude must be finite and non-negative.
Decimal ToDecimal(double magnitude, Digits digits) {
    Decimal d;
    if (magnitude == 0.0) return d;
    // The largest double has 309 digits in fixed notation, so its full expansion fits.
    char buffer[400];
    if (digits == Digits::ExactWholeNumbers && magnitude >= kExactFrom) {
        // Fixed with no decimals is exact in libstdc++ (it prints the full expansion).
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
        d.digits.assign(buffer, result.ptr);
        // The text has no decimal point, so its length is the point. This must be read before the
        // trailing zeros go.
        d.point = static_cast<int>(d.digits.size());
    } else {
        // Shortest round-trip, "d.ddde-XX".
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
        const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
        const size_t e = text.find('e');
        for (char c : text.substr(0, e)) {
            if (c != '.') d.digits += c;
        }
        int exponent = 0;
        const std::string_view exponentText = text.substr(e + 1);
        // from_chars does not accept a leading '+', so it is skipped; a '-' is left for it to
        // read.
        const char* first = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
        std::from_chars(first, exponentText.data() + exponentText.size(), exponent);
        // Scientific form has one digit before its point: 0.00012 arrives as "1.2e-04", which
        // gives point -3.
        d.point = exponent + 1;
    }
    StripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit that follows.
void RoundAt(Decimal& d, int keep) {
    // With no digit to drop the value stands, and the index below stays in range.
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first dropped place lies before the first digit and so holds a zero: 0.004 with no
    // decimals has keep -2 and becomes zero.
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    // keep may be 0 here. 0.006 at two decimals keeps no digits, rounds up on the '6' and becomes
    // "1" with point -1, which is 0.01.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran off the front: 9.996 at two decimals goes from "999" to "000" to "1000",
        // and the point moves from 1 to 2, giving 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

// Places outside the stored digits read as zero, which supplies both the stripped zeros of 1000
// and the zeros after the point in 0.05.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0';
}

// FormatFixed compares against this "0" to recognise a number without a whole part.
std::string IntegerDigits(const Decimal& d) {
    if (d.point <= 0) return "0";
    std::string text;
    for (int i = 0; i < d.point; ++i) text += DigitAt(d, i);
    return text;
}

// Starts at the point, which may be negative: 0.05 has point -1, so its two decimals come from
// indexes -1 and 0 and read "05".
std::string FractionDigits(const Decimal& d, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += DigitAt(d, d.point + i);
    return text;
}

std::string Grouped(const std::string& integer, const std::string& separator) {
    std::string text;
    const size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        // n - i digits are still to come, so 1234567 gets separators before indexes 1 and 4.
        if (i > 0 && (n - i) % 3 == 0) text += separator;
        text += integer[i];
    }
    return text;
}

enum class Grouping { None, Thousands };

// minDecimals must not exceed maxDecimals. Decimals between the two are shown unless they are
// trailing zeros.
struct FixedLayout {
    int minIntegerDigits = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    Grouping grouping = Grouping::None;
};

// The magnitude's text; d is left rounded so the caller can tell whether anything remains.
std::string FormatFixed(Decimal& d, const FixedLayout& layout, const Culture& culture) {
    // RoundAt counts from the first digit, so the point is added: 2.675 at two decimals keeps 1 +
    // 2 digits and becomes 2.68.
    RoundAt(d, d.point + layout.maxDecimals);
    std::string integer = IntegerDigits(d);
    // A pattern such as "#.##" shows 0.5 as ".5" and zero as empty text.
    if (integer == "0" && layout.minIntegerDigits == 0) integer.clear();
    if (static_cast<int>(integer.size()) < layout.minIntegerDigits) {
        integer.insert(0, static_cast<size_t>(layout.minIntegerDigits) - integer.size(), '0');
    }
    std::string fraction = FractionDigits(d, layout.maxDecimals);
    while (static_cast<int>(fraction.size()) > layout.minDecimals && fraction.back() == '0') fraction.pop_back();

    // Grouping follows the padding, so padding zeros are grouped too: 7 in "0,000" prints "0,007".
    std::string text = layout.grouping == Grouping::Thousands ? Grouped(integer, culture.groupSeparator) : integer;
    if (!fraction.empty()) text += culture.decimalSeparator + fraction;
    return text;
}

// "G" and "R": plain digits, or scientific once the exponent leaves [-4, threshold).
std::string FormatGeneral(Decimal& d, int significant, int threshold, char exponentMark, const Culture& culture) {
    // Zero significant digits means keep them all, as "R" asks.
    if (significant > 0) RoundAt(d, significant);
    if (d.digits.empty()) return "0";
    // Taken after rounding because a carry can raise it: 999.6 in "G3" becomes 1000, whose
    // exponent 3 reaches the threshold and prints "1E+03".
    const int exponent = d.point - 1;
    std::string text;
    if (exponent >= threshold || exponent < -4) {
        text += d.digits[0];
        if (d.digits.size() > 1) text += culture.decimalSeparator + d.digits.substr(1);
        char buffer[16];
        const int length =
            std::snprintf(buffer, sizeof buffer, "%c%c%02d", exponentMark, exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        text.append(buffer, static_cast<size_t>(length));
    } else {
        text += IntegerDigits(d);
        // Not positive for whole numbers; for 0.05 it is 1 - (-1) = 2.
        const int decimals = static_cast<int>(d.digits.size()) - d.point;
        if (decimals > 0) text += culture.decimalSeparator + FractionDigits(d, decimals);
    }
    return text;
}

// Custom patterns: '0' is a digit always shown, '#' one shown when it matters, ',' before the
// point turns on groups. Literals, sections and scaling are not supported.
std::optional<FixedLayout> ParseCustom(std::string_view format) {
    FixedLayout layout;
    // The struct's default of one digit would make "#" behave like "0".
    layout.minIntegerDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (char c : format) {
        if (c == '.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
        } else if (c == ',' && !seenPoint) {
            layout.grouping = Grouping::Thousands;
        } else if (c == '0' || c == '#') {
            seenDigit = true;
            if (!seenPoint) {
                // '#' adds nothing before the point, so "#,##0" asks for one digit and "000" for
                // three.
                layout.minIntegerDigits += c == '0' ? 1 : 0;
            } else {
                if (c == '0') {
                    // Decimals always shown must come before the optional ones, since the layout
                    // holds just a minimum and a maximum.
                    if (layout.maxDecimals != layout.minDecimals) return std::nullopt;  // "0.#0"
                    ++layout.minDecimals;
                }
                ++layout.maxDecimals;
            }
        } else {
            return std::nullopt;
        }
    }
    // Refuses patterns such as "." or "," that have no place for a digit.
    if (!seenDigit) return std::nullopt;
    return layout;
}

// Standard formats are a letter and an optional precision of one or two digits.
bool ParsePrecision(std::string_view digits, int& precision) {
    // precision is left as it was, so the caller's -1 still means that none was given.
    if (digits.empty()) return true;
    if (digits.size() > 2) return false;
    precision = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        precision = precision * 10 + (c - '0');
    }
    return true;
}

void WarnUnknownFormat(std::string_view format) {
    // Shared by all threads for the life of the process. The lock is held through the log call,
    // and the set keeps one copy of each distinct format.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(std::string(format)).second) {
        Log::Warning("FormatNumber: unknown format \"" + std::string(format) + "\", using \"G\"");
    }
}

struct Magnitude {
    std::string text;
    bool zero = true;  // after rounding, so the caller knows whether a sign belongs in front
};

Magnitude FormatMagnitude(double magnitude, std::string_view format, const Culture& culture) {
    // Both helpers read d.digits after the text is built, because building it is what rounds d.
    // For -0.004 in "n2" nothing remains, so zero is true and no sign is printed.
    const auto general = [&](int significant, int threshold, char exponentMark) {
        Decimal d = ToDecimal(magnitude, Digits::Shortest);
        std::string text = FormatGeneral(d, significant, threshold, exponentMark, culture);
        return Magnitude{std::move(text), d.digits.empty()};
    };
    const auto fixed = [&](const FixedLayout& layout) {
        Decimal d = ToDecimal(magnitude, Digits::ExactWholeNumbers);
        std::string text = FormatFixed(d, layout, culture);
        return Magnitude{std::move(text), d.digits.empty()};
    };

    if (format.empty()) return general(kGeneralPrecision, kGeneralPrecision, 'E');
    const char letter = format.front();
    int precision = -1;
    if (ParsePrecision(format.substr(1), precision)) {
        switch (letter) {
            case 'n':
            case 'N':
            case 'f':
            case 'F': {
                FixedLayout layout;
                layout.minDecimals = layout.maxDecimals = precision < 0 ? 2 : precision;
                layout.grouping = letter == 'n' || letter == 'N' ? Grouping::Thousands : Grouping::None;
                return fixed(layout);
            }
            case 'g':
            case 'G': {
                // "G0" counts as plain "G". In "G3" the precision is also the threshold, so 1234
                // prints "1.23E+03".
                const int significant = precision <= 0 ? kGeneralPrecision : precision;
                return general(significant, significant, letter == 'g' ? 'e' : 'E');
            }
            case 'r':
            // A precision after "R" is accepted but has no effect.
            case 'R': return general(0, kGeneralPrecision, letter == 'r' ? 'e' : 'E');
            default: break;
        }
    }
    // Patterns such as "0.00" pass through the switch to here. So does a letter with a bad
    // precision, such as "n100", which ParseCustom refuses because of the letter.
    if (auto layout = ParseCustom(format)) return fixed(*layout);
    WarnUnknownFormat(format);
    return general(kGeneralPrecision, kGeneralPrecision, 'E');
}

// An empty separator counts as absent, as it would otherwise match at every position. pos must not
// be past the end of text, or substr throws.
bool StartsWith(std::string_view text, size_t pos, std::string_view prefix) {
    return !prefix.empty() && text.substr(pos, prefix.size()) == prefix;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string FormatNumber(double value, std::string_view format, const Culture& culture) {
    // ToDecimal needs a finite number, so NaN and the infinities are answered first, whatever the
    // format.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? std::string("-") + kInfinity : std::string(kInfinity);
    Magnitude m = FormatMagnitude(std::fabs(value), format, culture);
    // A value that rounds to zero drops its sign, as -0 does.
    return std::signbit(value) && !m.zero ? "-" + m.text : std::move(m.text);
}

std::optional<double> ParseNumber(std::string_view text, const Culture& culture) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);

    std::string normal;  // the same number in the "C" locale's spelling, for from_chars
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::string_view rest = text.substr(pos);
    if (rest == kInfinity || EqualsIgnoringCase(rest, "infinity")) {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (EqualsIgnoringCase(rest, "nan")) return std::nan("");
    // A '+' is not copied, because from_chars would reject it.
    if (negative) normal += '-';

    // Integer part; once a group separator shows up, every group after the first has three digits.
    size_t groupLength = 0;
    bool grouped = false;
    size_t integerDigits = 0;
    while (pos < text.size()) {
        if (IsDigit(text[pos])) {
            normal += text[pos++];
            ++groupLength;
            ++integerDigits;
        } else if (StartsWith(text, pos, culture.groupSeparator) && !StartsWith(text, pos, culture.decimalSeparator)) {
            // The first group has one to three digits and later ones exactly three, so ",123" and
            // "1234,567" fail here.
            if (groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3)) return std::nullopt;
            grouped = true;
            groupLength = 0;
            pos += culture.groupSeparator.size();
        } else {
            break;
        }
    }
    // The last group has no separator after it to trigger the check in the loop; this is what
    // refuses "12,34".
    if (grouped && groupLength != 3) return std::nullopt;

    size_t fractionDigits = 0;
    if (StartsWith(text, pos, culture.decimalSeparator)) {
        pos += culture.decimalSeparator.size();
        // With German separators "1.234,5" has become "1234.5" in normal.
        normal += '.';
        while (pos < text.size() && IsDigit(text[pos])) {
            normal += text[pos++];
            ++fractionDigits;
        }
    }
    // Digits may be missing on one side of the separator, as in "5." or ".5", but not on both.
    if (integerDigits + fractionDigits == 0) return std::nullopt;

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        normal += text[pos++];
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal += text[pos++];
        if (pos >= text.size() || !IsDigit(text[pos])) return std::nullopt;
        while (pos < text.size() && IsDigit(text[pos])) normal += text[pos++];
    }
    if (pos != text.size()) return std::nullopt;

    double value = 0.0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // A value outside the double's range, such as 1e999, sets ec and is refused.
    if (result.ec != std::errc{} || result.ptr != normal.data() + normal.size()) return std::nullopt;
    return value;
}

}  // namespace engine
