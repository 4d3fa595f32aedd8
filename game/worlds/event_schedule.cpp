/*
 * Turns the downloaded schedule and the time service's reply into checked values.
 * EventSchedule::Parse walks the events under one root member, reads each date with
 * ScheduleTime::Parse, converts it with ToUtc and builds the event code. The first problem found
 * ends the parse with a message naming the field, so a caller gets either the complete schedule or
 * none of it. The helpers for digits, month lengths and field paths serve these parsers.
 */
#include "game/worlds/event_schedule.h"

#include <algorithm>
#include <cmath>

#include "engine/net/json.h"

namespace game {
namespace {

constexpr const char* kDocument = "event schedule";
constexpr size_t kLongestKey = 64;

// Accepts two ASCII digits and nothing else, so a sign or a blank such as "+5" or " 5" is refused.
// On failure `out` keeps its earlier value.
bool TwoDigits(std::string_view text, size_t at, unsigned& out) {
    if (at + 2 > text.size()) return false;
    const char a = text[at];
    const char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    out = static_cast<unsigned>((a - '0') * 10 + (b - '0'));
    return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be known to lie in 1 to 12, since it indexes the table. February has 29
// days in 2000 and 2024 but 28 in 1900.
unsigned DaysInMonth(int year, unsigned month) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::string Field(std::string_view root) { return std::string(root); }
std::string Field(std::string_view root, std::string_view key) { return Field(root) + "." + std::string(key); }
std::string Field(std::string_view root, std::string_view key, std::string_view member) {
    return Field(root, key) + "." + std::string(member);
}

// Gives messages such as: event schedule: field "root.Japan_Event.End_Time" is missing.
engine::Status Problem(const std::string& field, std::string_view problem) {
    return engine::Status::Fail(std::string(kDocument) + ": field \"" + field + "\" " + std::string(problem));
}

}  // namespace

std::optional<ScheduleTime> ScheduleTime::Parse(std::string_view text) {
    // "03/15/2021 10:00AM"
    if (text.size() != 18 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':') return std::nullopt;
    ScheduleTime t;
    unsigned century = 0;
    unsigned years = 0;
    unsigned hour12 = 0;
    if (!TwoDigits(text, 0, t.month) || !TwoDigits(text, 3, t.day) || !TwoDigits(text, 6, century) || !TwoDigits(text, 8, years) ||
        !TwoDigits(text, 11, hour12) || !TwoDigits(text, 14, t.minute)) {
        return std::nullopt;
    }
    // The year is read as two pairs: "2021" gives 20 and 21, and 20 * 100 + 21 = 2021.
    t.year = static_cast<int>(century * 100 + years);
    const std::string_view designator = text.substr(16);
    // The order of these tests matters: the month's range is settled before DaysInMonth uses it as
    // an index.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
    if (hour12 < 1 || hour12 > 12 || t.minute > 59) return std::nullopt;
    if (designator != "AM" && designator != "PM") return std::nullopt;
    // Taking the hour modulo 12 turns 12 into 0 before the afternoon's 12 is added: 12AM is 0,
    // 10AM is 10, 12PM is 12 and 01PM is 13.
    t.hour = hour12 % 12 + (designator == "PM" ? 12 : 0);
    return t;
}

engine::SystemTime ScheduleTime::ToUtc(const engine::Clock& zone) const {
    using namespace std::chrono;
    // Dates far off both ways are kept within 1900 to 2200, where the clock's nanoseconds and
    // the distance to now both fit: an event of year 1 has still started long ago.
    constexpr int64_t kEarliest = -2208988800;  // 1900-01-01
    constexpr int64_t kLatest = 7258118400;     // 2200-01-01
    const int64_t days = engine::DaysFromCivil(year, month, day);
    const int64_t wallSeconds = std::clamp<int64_t>(days * 86400 + hour * 3600 + minute * 60, kEarliest, kLatest);
    const engine::SystemTime wall = engine::SystemTime{} + duration_cast<engine::SystemTime::duration>(seconds(wallSeconds));
    // The offset at the instant itself: the first guess uses the wall time as if it were UTC,
    // the second corrects it across a change of offset.
    const engine::SystemTime guess = wall - zone.UtcOffsetAt(wall);
    // The offset is subtracted because wall time is UTC plus offset. Take a zone moving from UTC-5
    // to UTC-4 at 07:00 UTC, and a wall time of 03:30 that day. Read as UTC, 03:30 still has
    // offset -5, so the guess is 08:30 UTC; there the offset is -4, and the result is 07:30 UTC.
    return wall - zone.UtcOffsetAt(guess);
}

bool EventSchedule::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kLongestKey) return false;
    for (char c : key) {
        // Plain ASCII ranges, so the answer does not depend on the locale and accented letters are
        // refused.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// For "Japan_Event" starting 03/05/2021, with English abbreviations, this gives
// "Japan_Event_Mar_05_2021". Day and year are padded with zeros, so year 987 becomes "0987". The
// month must lie in 1 to 12, which ScheduleTime::Parse guarantees for the dates it returns.
std::string EventSchedule::EventCode(std::string_view key, const ScheduleTime& start, const engine::Culture& culture) {
    std::string code(key);
    code += '_';
    code += culture.monthAbbreviations[start.month - 1];
    code += '_';
    if (start.day < 10) code += '0';
    code += std::to_string(start.day);
    code += '_';
    std::string year = std::to_string(start.year);
    while (year.size() < 4) year.insert(year.begin(), '0');
    return code + year;
}

std::string EventSchedule::PlayTimeText(float seconds) {
    // The default rounding mode rounds halves to the even neighbour.
    const float whole = std::nearbyint(seconds);
    return engine::FormatNumber(static_cast<double>(whole), "G7", engine::Culture::Invariant());
}

engine::Result<EventSchedule> EventSchedule::Parse(std::string_view text, std::string_view rootName, const engine::Clock& zone,
                                                   const engine::Culture& culture) {
    engine::Result<engine::Json> parsed = engine::ParseJson(text, kDocument);
    if (!parsed) return engine::Status::Fail(parsed.message());
    const engine::Json& document = *parsed;
    if (!document.is_object()) return engine::Status::Fail(std::string(kDocument) + ": not a JSON object");
    const auto root = document.find(rootName);
    if (root == document.end()) return Problem(Field(rootName), "is missing");
    if (!root->is_object()) return Problem(Field(rootName), "is not an object");

    EventSchedule schedule;
    // An empty root object is accepted and yields a schedule with no events.
    for (const auto& [key, event] : root->items()) {
        if (!IsValidKey(key)) return Problem(Field(rootName, key), "is not a key of 1 to 64 letters, digits or \"_\"");
        if (!event.is_object()) return Problem(Field(rootName, key), "is not an object");
        ScheduledEvent out;
        out.key = key;
        std::optional<ScheduleTime> endTime;
        // Both dates are mandatory and each failure returns at once, so endTime holds a value
        // whenever the loop completes.
        for (const char* member : {"Starting_Time", "End_Time"}) {
            const auto found = event.find(member);
            if (found == event.end()) return Problem(Field(rootName, key, member), "is missing");
            if (!found->is_string()) return Problem(Field(rootName, key, member), "is not a text");
            const std::optional<ScheduleTime> time = ScheduleTime::Parse(found->get<std::string>());
            if (!time) return Problem(Field(rootName, key, member), "is not a date such as \"03/15/2021 10:00AM\"");
            // Compared as a string_view, so the characters are compared and not the addresses of
            // the two literals.
            if (member == std::string_view("Starting_Time")) out.startTime = *time;
            else endTime = time;
        }
        const auto on = event.find("Start_Event");
        if (on == event.end()) return Problem(Field(rootName, key, "Start_Event"), "is missing");
        if (!on->is_boolean()) return Problem(Field(rootName, key, "Start_Event"), "is not true or false");
        out.started = on->get<bool>();
        out.start = out.startTime.ToUtc(zone);
        out.end = endTime->ToUtc(zone);
        // Built from the wall-clock date and not from the UTC instant, so the code carries the day
        // written in the document even where the zone's offset moves the instant to another day.
        out.code = EventCode(key, out.startTime, culture);
        schedule.events.push_back(std::move(out));
    }
    return schedule;
}

// Follows the same rule as the schedule: a reply that is not JSON, lacks the field or holds an
// unreadable time becomes a failure with its reason, never a default time.
engine::Result<engine::SystemTime> ParseTimeReply(std::string_view text) {
    engine::Result<engine::Json> parsed = engine::ParseJson(text, "time service");
    if (!parsed) return engine::Status::Fail(parsed.message());
    if (!parsed->is_object()) return engine::Status::Fail("time service: not a JSON object");
    const auto found = parsed->find("utc_datetime");
    if (found == parsed->end()) return engine::Status::Fail("time service: field \"utc_datetime\" is missing");
    if (!found->is_string()) return engine::Status::Fail("time service: field \"utc_datetime\" is not a text");
    engine::SystemTime now;
    if (!engine::ParseIsoTime(found->get<std::string>(), now)) {
        return engine::Status::Fail("time service: field \"utc_datetime\" is not a time such as \"2027-01-05T10:00:00+00:00\"");
    }
    return now;
}

}  // namespace game
