#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/device/clock.h"
#include "engine/device/culture.h"

namespace game {

// A date and time as the schedule writes it: "MM/dd/yyyy hh:mmtt" on the device's wall clock.
struct ScheduleTime {
    int year = 1;
    unsigned month = 1;
    unsigned day = 1;
    unsigned hour = 0;  // 0 to 23
    unsigned minute = 0;

    // Exactly the pattern: two-digit month and day, four-digit year, a blank, a two-digit 12-hour
    // hour, ":", two-digit minutes and "AM" or "PM" right after them; the date must exist.
    static std::optional<ScheduleTime> Parse(std::string_view text);
    // The instant this wall-clock time names in the clock's zone, daylight saving included.
    engine::SystemTime ToUtc(const engine::Clock& zone) const;
};

// One event of the schedule document, in document order.
struct ScheduledEvent {
    std::string key;
    ScheduleTime startTime;
    engine::SystemTime start;  // UTC instants
    engine::SystemTime end;
    bool started = false;  // the document's switch
    std::string code;      // the key, "_" and the start date as "MMM_dd_yyyy"
};

// The downloaded event schedule, read defensively: a document that is not JSON, lacks a member
// or has one of the wrong type, has a date off the pattern, or an event key that could not
// name a save key is refused whole, with the field named.
struct EventSchedule {
    std::vector<ScheduledEvent> events;

    static engine::Result<EventSchedule> Parse(std::string_view text, std::string_view rootName, const engine::Clock& zone,
                                               const engine::Culture& culture);

    // Event keys name save keys: 1 to 64 letters, digits and "_".
    static bool IsValidKey(std::string_view key);
    // key + "_" + "Mar_15_2021" in the culture's month abbreviations.
    static std::string EventCode(std::string_view key, const ScheduleTime& start, const engine::Culture& culture);
    // The play time the schedule request reports: rounded to whole seconds (halves to even) and
    // written as a single-precision number in general format ("2", "1E+07").
    static std::string PlayTimeText(float seconds);
};

// The time service's answer: the instant of its "utc_datetime" (ISO 8601 with an offset).
engine::Result<engine::SystemTime> ParseTimeReply(std::string_view text);

}  // namespace game
