/*
 * Writes and reads dates by walking a pattern: a run of one field letter stands for a number or
 * AM/PM, and other characters stand for themselves. Writing splits the time into Fields and prints
 * them; reading fills Fields from the text, checks the ranges and turns them back into a time.
 * Parsing tries the culture's pattern and then the invariant one, and the day count builds on that
 * parse.
 */
#include "game/common/general_date_text.h"

#include <chrono>

namespace game {
namespace {

struct Fields {
    int64_t year = 1;
    unsigned month = 1;
    unsigned day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

std::string Digits(int64_t value, size_t width) {
    std::string text = std::to_string(value);
    // Pads but never cuts: 3 at width 2 gives 03, while 2024 at width 2 stays 2024.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// The run of one pattern letter at `at`.
size_t RunLength(std::string_view pattern, size_t at) {
    size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at]) ++end;
    return end - at;
}

bool IsLetter(char c) { return c == 'y' || c == 'M' || c == 'd' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't'; }

Fields FieldsOf(engine::SystemTime local) {
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count();
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 need a borrowed day: -1 second becomes
    // day -1 with 86399 left, 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    Fields f;
    engine::CivilFromDays(days, f.year, f.month, f.day);
    f.hour = static_cast<int>(rest / 3600);
    f.minute = static_cast<int>(rest / 60 % 60);
    f.second = static_cast<int>(rest % 60);
    return f;
}

// Reads `fewest` to `most` digits; false when there are fewer.
bool ReadNumber(std::string_view text, size_t& at, size_t fewest, size_t most, int64_t& out) {
    size_t n = 0;
    int64_t value = 0;
    // Stopping at `most` digits also keeps the value small, and a failed read leaves `at` and
    // `out` untouched.
    while (n < most && at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') {
        value = value * 10 + (text[at + n] - '0');
        ++n;
    }
    if (n < fewest) return false;
    at += n;
    out = value;
    return true;
}

bool LeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(int64_t year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table.
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<engine::SystemTime> ParseWith(std::string_view text, std::string_view pattern) {
    Fields f;
    // -1 marks a part the pattern has not supplied, since 0 is a value both can take.
    int hour12 = -1;
    int meridiem = -1;  // 0 AM, 1 PM
    size_t at = 0;
    for (size_t p = 0; p < pattern.size();) {
        const char letter = pattern[p];
        if (!IsLetter(letter)) {
            if (at >= text.size() || text[at] != letter) return std::nullopt;
            ++at;
            ++p;
            continue;
        }
        const size_t run = RunLength(pattern, p);
        p += run;
        if (letter == 't') {
            // substr cannot throw here: `at` moves only past characters already matched, so it
            // stays within the text.
            const std::string_view rest = text.substr(at);
            if (rest.starts_with("AM")) meridiem = 0;
            else if (rest.starts_with("PM")) meridiem = 1;
            else return std::nullopt;
            at += 2;
            continue;
        }
        int64_t value = 0;
        // A year takes exactly four digits. Other fields need as many as the pattern has letters
        // and at most two, so M reads 3 or 03 but MM only 03.
        const size_t fewest = letter == 'y' ? 4 : run;
        const size_t most = letter == 'y' ? 4 : 2;
        if (!ReadNumber(text, at, fewest, most, value)) return std::nullopt;
        switch (letter) {
            case 'y': f.year = value; break;
            case 'M': f.month = static_cast<unsigned>(value); break;
            case 'd': f.day = static_cast<unsigned>(value); break;
            case 'h': hour12 = static_cast<int>(value); break;
            case 'H': f.hour = static_cast<int>(value); break;
            case 'm': f.minute = static_cast<int>(value); break;
            default: f.second = static_cast<int>(value); break;
        }
    }
    // Text left over after the pattern is a failure too.
    if (at != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12 || meridiem < 0) return std::nullopt;
        // 12 AM becomes 0, 12 PM 12 and 3 PM 15.
        f.hour = hour12 % 12 + (meridiem == 1 ? 12 : 0);
    }
    // The month is checked first so that DaysInMonth gets a valid index.
    if (f.year < 1 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > DaysInMonth(f.year, f.month)) return std::nullopt;
    if (f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    const int64_t days = engine::DaysFromCivil(f.year, f.month, f.day);
    return engine::SystemTime{} + std::chrono::seconds(days * 86400 + f.hour * 3600 + f.minute * 60 + f.second);
}

}  // namespace

std::string_view GeneralDateText::PatternOf(const engine::Culture& culture) {
    if (culture.name == "en-US") return "M/d/yyyy h:mm:ss tt";
    if (culture.name == "de-DE") return "dd.MM.yyyy HH:mm:ss";
    return kInvariantPattern;
}

std::string GeneralDateText::Write(engine::SystemTime local, const engine::Culture& culture) {
    return Format(local, PatternOf(culture), culture);
}

std::string GeneralDateText::Format(engine::SystemTime local, std::string_view pattern, const engine::Culture&) {
    const Fields f = FieldsOf(local);
    std::string out;
    for (size_t p = 0; p < pattern.size();) {
        const char letter = pattern[p];
        if (!IsLetter(letter)) {
            out += letter;
            ++p;
            continue;
        }
        const size_t run = RunLength(pattern, p);
        p += run;
        switch (letter) {
            case 'y': out += Digits(f.year, run); break;
            case 'M': out += Digits(f.month, run); break;
            case 'd': out += Digits(f.day, run); break;
            // Hours 0 and 12 both print as 12, and 15 as 3; the tt part tells them apart.
            case 'h': out += Digits(f.hour % 12 == 0 ? 12 : f.hour % 12, run); break;
            case 'H': out += Digits(f.hour, run); break;
            case 'm': out += Digits(f.minute, run); break;
            case 's': out += Digits(f.second, run); break;
            default: out += f.hour < 12 ? "AM" : "PM"; break;
        }
    }
    return out;
}

std::string GeneralDateText::Now(const engine::Clock& clock, const engine::Culture& culture) { return Write(clock.LocalNow(), culture); }

std::optional<engine::SystemTime> GeneralDateText::Parse(std::string_view text, const engine::Culture& culture) {
    if (auto local = ParseWith(text, PatternOf(culture))) return local;
    // Invariant text fails the en-US pattern for want of AM or PM and the de-DE one at its
    // slashes, so the first try does not misread it.
    return ParseWith(text, kInvariantPattern);
}

std::optional<int64_t> GeneralDateText::WholeDaysSince(std::string_view text, const engine::Clock& clock, const engine::Culture& culture) {
    const std::optional<engine::SystemTime> then = Parse(text, culture);
    if (!then) return std::nullopt;
    // Both times are local wall-clock ones; 36 hours give 1 and -12 hours give 0.
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(clock.LocalNow() - *then).count();
    // Integer division truncates toward zero, as a whole-day count of a time span does.
    return seconds / 86400;
}

}  // namespace game
