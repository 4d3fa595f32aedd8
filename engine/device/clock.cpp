/*
 * Supplies the current time and the local offset, from the system or from a hand-driven clock, and
 * converts between instants and ISO text. Dates go through a day count from 1970-01-01:
 * ParseIsoTime checks the fields and uses DaysFromCivil, while FormatIsoTime splits the instant
 * and uses CivilFromDays. An offset in the text is removed on parsing, so instants are held in UTC
 * and written with Z.
 */
#include "engine/device/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {

SystemTime SystemClock::UtcNow() const { return std::chrono::system_clock::now(); }

std::chrono::seconds SystemClock::UtcOffsetAt(SystemTime instant) const {
    // localtime_r need not notice a changed TZ by itself; tzset is cheap when nothing changed.
    tzset();
    // Floor rather than truncation: half a second before 1970 belongs to second -1, not 0.
    const auto secs = std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch()).count();
    const auto t = static_cast<std::time_t>(secs);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

ManualClock::ManualClock(SystemTime start, std::chrono::seconds offset) : m_now(start), m_offset(offset) {}

std::chrono::seconds ManualClock::UtcOffsetAt(SystemTime instant) const { return m_rule ? m_rule(instant) : m_offset; }

// Whole ticks go to m_now and the rounding remainder, at most half a tick either way, is carried.
// Three steps of 0.4 tick add 0, 1 and 0 ticks and leave 0.2, so small steps do not drift.
void ManualClock::Advance(std::chrono::duration<double> by) {
    // NaN or infinity would stick in the carry and has no integer tick count.
    if (!std::isfinite(by.count())) return;
    using Ticks = SystemTime::duration;
    const double ticks = std::chrono::duration<double, Ticks::period>(by).count() + m_carryTicks;
    const double whole = std::round(ticks);
    m_carryTicks = ticks - whole;
    m_now += Ticks{static_cast<Ticks::rep>(whole)};
}

void ManualClock::SetOffset(std::chrono::seconds offset) {
    m_offset = offset;
    // A rule takes precedence in UtcOffsetAt, so it must go for the fixed offset to count.
    m_rule = nullptr;
}

// Howard Hinnant's civil calendar algorithms: exact for every year, no timegm needed.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, which puts a leap day at the year's end. 1970-01-01 becomes
    // year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2 ? 1 : 0;
    // Rounds toward negative infinity, keeping yoe in 0 to 399: year -1 gives era -1 and yoe 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. Day 0 has doe 135080, so yoe is (135080 - 92
    // + 3 - 0) / 365 = 369; doy is then 306 and mp 10, giving January 1.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

namespace {

// A forward-only cursor over text it does not own. A failed read leaves the position and the
// output untouched, so optional parts can be tried and skipped.
class IsoReader {
public:
    explicit IsoReader(std::string_view text) : m_text(text) {}

    bool Digits(size_t count, int& out) {
        if (m_pos + count > m_text.size()) return false;
        int value = 0;
        for (size_t i = 0; i < count; ++i) {
            const char c = m_text[m_pos + i];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        m_pos += count;
        out = value;
        return true;
    }
    bool Accept(char c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool AtDigit() const { return m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; }
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    bool AtEnd() const { return m_pos == m_text.size(); }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

// Writes out only on success. A time with neither Z nor an offset is read as UTC.
bool ParseIsoTime(std::string_view text, SystemTime& out) {
    IsoReader in(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!in.Digits(4, year) || !in.Accept('-') || !in.Digits(2, month) || !in.Accept('-') || !in.Digits(2, day)) return false;
    if (!in.Accept('T') && !in.Accept('t')) return false;
    if (!in.Digits(2, hour) || !in.Accept(':') || !in.Digits(2, minute) || !in.Accept(':') || !in.Digits(2, second)) return false;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    // No leap seconds: the system clock does not count them either.
    if (hour > 23 || minute > 59 || second > 59) return false;

    int64_t nanos = 0;
    if (in.Accept('.') || in.Accept(',')) {
        if (!in.AtDigit()) return false;
        int64_t scale = 100'000'000;
        // For .25 the digits add 200,000,000 and 50,000,000; after nine digits scale is 0.
        while (in.AtDigit()) {
            int digit = 0;
            (void)in.Digits(1, digit);
            nanos += digit * scale;  // digits past the nanosecond drop away
            scale /= 10;
        }
    }

    int64_t offsetSeconds = 0;
    const bool utcMark = in.Accept('Z') || in.Accept('z');
    if (!utcMark && (in.Peek() == '+' || in.Peek() == '-')) {
        const int sign = in.Peek() == '-' ? -1 : 1;
        (void)in.Accept(in.Peek());
        int offsetHours = 0, offsetMinutes = 0;
        if (!in.Digits(2, offsetHours)) return false;
        // Minutes are optional, and so is their colon: +05, +0530 and +05:30 are all accepted.
        if (!in.AtEnd()) {
            (void)in.Accept(':');
            if (!in.Digits(2, offsetMinutes)) return false;
        }
        if (offsetHours > 23 || offsetMinutes > 59) return false;
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
    if (!in.AtEnd()) return false;

    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Subtracting the offset gives UTC: 12:00:00-05:30 has offset -19800 and becomes 17:30:00.
    const int64_t total = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    // The clock's ticks are fine enough that its range is a few centuries around 1970.
    using Ticks = SystemTime::duration;
    // The second held back leaves room for the fraction added below.
    const int64_t limit = std::chrono::duration_cast<std::chrono::seconds>(Ticks::max()).count() - 1;
    if (total > limit || total < -limit) return false;
    out = SystemTime{std::chrono::duration_cast<Ticks>(std::chrono::seconds{total}) +
                     std::chrono::duration_cast<Ticks>(std::chrono::nanoseconds{nanos})};
    return true;
}

std::string FormatIsoTime(SystemTime utc) {
    const auto sinceEpoch = utc.time_since_epoch();
    const auto whole = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - whole).count();
    int64_t secs = whole.count();
    int64_t days = secs / 86400;
    secs %= 86400;
    // Division truncates toward zero, so one second before 1970 gives day 0 and second -1; the
    // shift makes it day -1, second 86399, printed as 23:59:59.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);

    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02d:%02d:%02d", static_cast<long long>(year), month, day,
                               static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    std::string text(buffer, static_cast<size_t>(length));
    if (nanos != 0) {
        // Picks the shortest of 3, 6 or 9 digits that drops no nanoseconds: 250,000,000 prints
        // .250 and 1,500,000 prints .001500.
        if (nanos % 1'000'000 == 0) {
            length = std::snprintf(buffer, sizeof buffer, ".%03lld", static_cast<long long>(nanos / 1'000'000));
        } else if (nanos % 1'000 == 0) {
            length = std::snprintf(buffer, sizeof buffer, ".%06lld", static_cast<long long>(nanos / 1'000));
        } else {
            length = std::snprintf(buffer, sizeof buffer, ".%09lld", static_cast<long long>(nanos));
        }
        text.append(buffer, static_cast<size_t>(length));
    }
    text += 'Z';
    return text;
}

}  // namespace engine
