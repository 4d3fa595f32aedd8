/*
 * Rounds a duration to whole milliseconds, then cuts hours, minutes and seconds out of that one
 * integer, so the three parts agree with each other.
 */
#include "game/common/countdown_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace game {
namespace {

enum class HourRange { OfDay, Total };

int64_t Milliseconds(double seconds) {
    const double ms = seconds * 1000.0;
    if (std::isnan(ms)) return 0;
    // Far beyond any countdown; keeps the conversion defined.
    constexpr double kLimit = 9.0e15;
    if (ms >= kLimit) return static_cast<int64_t>(kLimit);
    if (ms <= -kLimit) return -static_cast<int64_t>(kLimit);
    // The cast truncates, so half is added away from zero first: 0.9996 s becomes 1000 ms and
    // shows as one second.
    return static_cast<int64_t>(ms >= 0.0 ? ms + 0.5 : ms - 0.5);
}

void AppendTwoDigits(std::string& out, int64_t part) {
    if (part < 0) out += '-';
    const std::string digits = std::to_string(std::llabs(part));
    if (digits.size() < 2) out += '0';
    out += digits;
}

std::string Format(double seconds, HourRange range) {
    const int64_t ms = Milliseconds(seconds);
    // 90061 seconds give 25 hours, or 1 of the day, then 1501 % 60 = 1 minute and 1 second.
    int64_t hours = ms / 3'600'000;
    if (range == HourRange::OfDay) hours %= 24;
    std::string text;
    AppendTwoDigits(text, hours);
    text += ':';
    AppendTwoDigits(text, ms / 60'000 % 60);
    text += ':';
    AppendTwoDigits(text, ms / 1000 % 60);
    return text;
}

}  // namespace

std::string CountdownText::HoursOfDay(float seconds) { return Format(seconds, HourRange::OfDay); }

std::string CountdownText::TotalHours(double seconds) { return Format(seconds, HourRange::Total); }

}  // namespace game
