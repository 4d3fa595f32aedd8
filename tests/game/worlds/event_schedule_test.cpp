/*
 * Checks how event times and the event schedule document are read and written as text.
 * ScheduleTime parses one fixed date pattern into a wall-clock time, and the zone of the given
 * clock turns that into UTC. EventSchedule::Parse does this for the entries under a named root
 * member and either returns the whole schedule or refuses it with a message. Further tests cover
 * event codes, play time texts and time service replies, and the last one runs the shipped data
 * file through the same parser. The tests share no state, only the helpers that build instants and
 * entries.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/device/clock.h"
#include "engine/device/culture.h"
#include "engine/net/json.h"
#include "game/common/event_list.h"
#include "game/worlds/event_schedule.h"

namespace game_test {
namespace {

using game::EventSchedule;
using game::ScheduleTime;
using std::chrono::hours;
using std::chrono::seconds;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A mistyped literal
// is reported as a failure and the test goes on with a default time.
engine::SystemTime At(const char* iso) {
    engine::SystemTime t;
    EXPECT_TRUE(engine::ParseIsoTime(iso, t)) << iso;
    return t;
}

// Builds an entry with the three members Parse requires; the refusal test removes or replaces them
// one at a time.
engine::Json Event(const char* start, const char* end, bool on) {
    return engine::Json{{"Starting_Time", start}, {"End_Time", end}, {"Start_Event", on}};
}

TEST(ScheduleTime, ReadsExactlyTheDocumentsPattern) {
    struct Case {
        const char* text;
        const char* wall;  // as UTC, the zone being UTC
    };
    // The noon and midnight rows matter most: 12:00AM is hour 0 and 12:30PM stays 12:30, while
    // 11:59PM becomes 23:59.
    const Case read[] = {
        {"03/15/2021 10:00AM", "2021-03-15T10:00:00Z"}, {"01/01/2027 12:00AM", "2027-01-01T00:00:00Z"},
        {"01/01/2027 12:30PM", "2027-01-01T12:30:00Z"}, {"12/31/2027 11:59PM", "2027-12-31T23:59:00Z"},
        {"02/29/2024 01:05PM", "2024-02-29T13:05:00Z"},
    };
    // With no zone rule set, the clock's local time is UTC, so the parsed wall time comes out
    // unchanged.
    const engine::ManualClock utc;
    for (const Case& c : read) {
        const auto t = ScheduleTime::Parse(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->ToUtc(utc), At(c.wall)) << c.text;
    }
    const char* const refused[] = {
        "",
        "02/29/2021 10:00AM",   // not a leap year
        "03/15/2021 10:00 AM",  // a blank before the designator
        "3/15/2021 10:00AM",    // one-digit month
        "03/15/21 10:00AM",     // two-digit year
        "03/15/2021 13:00PM",   // 12-hour clock past 12
        "03/15/2021 00:30AM",   // 12-hour clock has no hour 0
        "03/15/2021 10:60AM",   // minute 60
        "13/15/2021 10:00AM",   // month 13
        "04/31/2021 10:00AM",   // April has 30 days
        "03/15/0000 10:00AM",   // year 0
        "03/15/2021 10:00",     // no designator
        "03/15/2021 10:00AMx",  // trailing text
        "03-15-2021 10:00AM",
    };
    for (const char* text : refused) EXPECT_FALSE(ScheduleTime::Parse(text)) << text;
    // Far dates keep their side of now without overflowing the clock's range.
    EXPECT_LE(ScheduleTime::Parse("01/01/0001 12:00AM")->ToUtc(utc), At("1900-01-01T00:00:00Z"));
    // The bounds leave room for a clamped result. A 64-bit count of nanoseconds from 1970, for
    // example, reaches only from 1677 to 2262, so the test asks for the right side of 1900 and
    // 2200 and not for the exact year.
    EXPECT_GE(ScheduleTime::Parse("12/31/9999 11:59PM")->ToUtc(utc), At("2200-01-01T00:00:00Z"));
}

TEST(ScheduleTime, ReadsTheWallClockInTheDeviceZoneAcrossADaylightSavingChange) {
    // The zone moves from UTC+1 to UTC+2 at 2027-03-28 01:00 UTC.
    engine::ManualClock zone;
    const engine::SystemTime change = At("2027-03-28T01:00:00Z");
    // The rule maps a UTC instant to an offset, while the parsed text is local time. The offset
    // must therefore be the one in force at the resulting instant: 10:00 on the 27th less one hour
    // is 09:00 UTC, and 10:00 on the 28th less two hours is 08:00 UTC, already past the change.
    zone.SetZoneRule([change](engine::SystemTime t) { return t < change ? seconds(3600) : seconds(7200); });
    EXPECT_EQ(ScheduleTime::Parse("03/27/2027 10:00AM")->ToUtc(zone), At("2027-03-27T09:00:00Z"));
    EXPECT_EQ(ScheduleTime::Parse("03/28/2027 10:00AM")->ToUtc(zone), At("2027-03-28T08:00:00Z"));
    // One wall-clock day across the change is 23 hours.
    EXPECT_EQ(ScheduleTime::Parse("03/28/2027 10:00AM")->ToUtc(zone) - ScheduleTime::Parse("03/27/2027 10:00AM")->ToUtc(zone), hours(23));
}

TEST(EventSchedule, WritesEventCodesInTheCulturesMonthNames) {
    EXPECT_EQ(EventSchedule::EventCode("Japan_Event", *ScheduleTime::Parse("03/15/2021 10:00AM"), engine::Culture{}),
              "Japan_Event_Mar_15_2021");
    // The day keeps its leading zero, and the key is copied unchanged in front of the date.
    EXPECT_EQ(EventSchedule::EventCode("Italy_Event", *ScheduleTime::Parse("01/04/2027 10:00AM"), engine::Culture{}),
              "Italy_Event_Jan_04_2027");
    EXPECT_EQ(EventSchedule::EventCode("Russia_Event", *ScheduleTime::Parse("03/02/2027 10:00AM"), engine::Culture::German()),
              "Russia_Event_M\u00e4r_02_2027");
}

TEST(EventSchedule, PlayTimeIsWholeSecondsInSinglePrecisionGeneralForm) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Seven significant digits
    // are kept: 9999999 still prints in full, 1e7 switches to the exponent form, and 12345678 is
    // rounded to 1.234568E+07.
    const Case cases[] = {
        {0.0f, "0"},
        {2.5f, "2"},
        {3.5f, "4"},
        {2.4f, "2"},
        {2.6f, "3"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
    };
    for (const Case& c : cases) EXPECT_EQ(EventSchedule::PlayTimeText(c.seconds), c.text) << c.seconds;
}

TEST(EventSchedule, ReadsEventsInDocumentOrderWithTheirSwitchesAndCodes) {
    engine::Json events = engine::Json::object();
    // Russia is inserted before Japan, against alphabetical order, so a parser or container that
    // sorted by key would fail the checks below.
    events["Russia_Event"] = Event("03/15/2021 10:00AM", "03/20/2021 10:00AM", true);
    events["Japan_Event"] = Event("01/02/2027 09:30PM", "02/02/2027 09:30PM", false);
    // The extra "Other" member has to be ignored; only the member named in the call is read.
    const engine::Json document{{"Other", 1}, {"Event_Mafia", events}};
    const engine::ManualClock utc;
    const auto schedule = EventSchedule::Parse(document.dump(), "Event_Mafia", utc, engine::Culture{});
    // The checks below dereference the result, so a refusal must stop the test here and show its
    // message.
    ASSERT_TRUE(schedule) << schedule.message();
    ASSERT_EQ(schedule->events.size(), 2u);
    EXPECT_EQ(schedule->events[0].key, "Russia_Event");
    EXPECT_EQ(schedule->events[0].code, "Russia_Event_Mar_15_2021");
    EXPECT_TRUE(schedule->events[0].started);
    EXPECT_EQ(schedule->events[0].end, At("2021-03-20T10:00:00Z"));
    EXPECT_EQ(schedule->events[1].key, "Japan_Event");
    EXPECT_FALSE(schedule->events[1].started);
    EXPECT_EQ(schedule->events[1].start, At("2027-01-02T21:30:00Z"));
    // Another root name reads another member.
    EXPECT_FALSE(EventSchedule::Parse(document.dump(), "Event_Crypto", utc, engine::Culture{}));
}

TEST(EventSchedule, RefusesABadDocumentWholeNamingTheField) {
    // Serves as the valid neighbour in the documents built below and as the starting point of the
    // damaged entries.
    const engine::Json good = Event("03/15/2021 10:00AM", "03/20/2021 10:00AM", true);
    // Returns a document holding one valid entry plus the given one. A refusal therefore shows
    // that a single bad entry rejects the whole schedule, even after a good one.
    auto with = [&](const char* key, engine::Json event) {
        engine::Json events = engine::Json::object();
        events["Japan_Event"] = good;
        events[key] = std::move(event);
        return engine::Json{{"Event_Mafia", events}}.dump();
    };
    // Works on a copy of the good entry, so each case has exactly one fault and the message can be
    // tied to that member.
    auto without = [&](const char* member) {
        engine::Json event = good;
        event.erase(member);
        return with("Italy_Event", event);
    };
    auto changed = [&](const char* member, engine::Json value) {
        engine::Json event = good;
        event[member] = std::move(value);
        return with("Italy_Event", event);
    };
    struct Case {
        std::string document;
        // Only a fragment, looked up anywhere in the message. The first case gives just the prefix
        // and leaves the JSON error's wording open.
        const char* message;
    };
    // The cases go from the outside in: unreadable text, a wrong root, a wrong entry, missing
    // members, wrong types, impossible dates and finally bad keys. The text "true" is refused for
    // the switch, and a number is refused for a date.
    const Case cases[] = {
        {"not json", "event schedule: "},
        {"[]", "event schedule: not a JSON object"},
        {R"({"Events": {}})", "field \"Event_Mafia\" is missing"},
        {R"({"Event_Mafia": []})", "field \"Event_Mafia\" is not an object"},
        {with("Italy_Event", 3), "field \"Event_Mafia.Italy_Event\" is not an object"},
        {without("Starting_Time"), "field \"Event_Mafia.Italy_Event.Starting_Time\" is missing"},
        {without("End_Time"), "field \"Event_Mafia.Italy_Event.End_Time\" is missing"},
        {without("Start_Event"), "field \"Event_Mafia.Italy_Event.Start_Event\" is missing"},
        {changed("Start_Event", "true"), "field \"Event_Mafia.Italy_Event.Start_Event\" is not true or false"},
        {changed("Starting_Time", 20210315), "field \"Event_Mafia.Italy_Event.Starting_Time\" is not a text"},
        {changed("End_Time", "03/20/2021 10:00 AM"), "field \"Event_Mafia.Italy_Event.End_Time\" is not a date"},
        {changed("Starting_Time", "02/29/2021 10:00AM"), "field \"Event_Mafia.Italy_Event.Starting_Time\" is not a date"},
        // Keys name save keys; one with "?tag=" would write into another record.
        {with("btnName_Pizza?tag=Level", good), "field \"Event_Mafia.btnName_Pizza?tag=Level\" is not a key"},
        {with("", good), "field \"Event_Mafia.\" is not a key"},
        {with(std::string(65, 'A').c_str(), good), "is not a key of 1 to 64"},
    };
    const engine::ManualClock utc;
    for (const Case& c : cases) {
        const auto schedule = EventSchedule::Parse(c.document, "Event_Mafia", utc, engine::Culture{});
        ASSERT_FALSE(schedule) << c.document;
        EXPECT_NE(schedule.message().find(c.message), std::string::npos) << schedule.message();
    }
    // The other side of the length limit: 65 letters are refused above, and 64 are still accepted.
    EXPECT_TRUE(EventSchedule::Parse(with(std::string(64, 'A').c_str(), good), "Event_Mafia", utc, engine::Culture{}));
}

TEST(TimeReply, ReadsUtcDatetimeWithItsOffsetAndRefusesAnythingElse) {
    const auto read = game::ParseTimeReply(R"({"abbreviation": "CET", "utc_datetime": "2021-03-15T10:00:00.123456+02:00"})");
    ASSERT_TRUE(read) << read.message();
    // The offset is subtracted, so 10:00 at +02:00 is 08:00 UTC, and the microseconds survive.
    EXPECT_EQ(*read, At("2021-03-15T08:00:00.123456Z"));
    const char* const refused[] = {
        "",
        "{}",
        R"({"utc_datetime": 1615802400})",
        R"({"utc_datetime": "yesterday"})",
        R"(["utc_datetime"])",
        R"({"datetime": "2021-03-15T10:00:00Z"})",
    };
    for (const char* text : refused) {
        const auto reply = game::ParseTimeReply(text);
        EXPECT_FALSE(reply) << text;
        // A result of 0 from rfind with start position 0 means the message begins with this
        // prefix.
        EXPECT_EQ(reply.message().rfind("time service", 0), 0u) << reply.message();
    }
}

TEST(EventScheduleData, TheShippedScheduleRunsTheFiveEventsInTurnFromJanuary2027) {
    // IDLE_SOURCE_DIR must be defined by the build. If the file cannot be opened, the text stays
    // empty, Parse refuses it and the ASSERT below ends the test.
    std::ifstream in(std::string(IDLE_SOURCE_DIR) + "/data/events/crypto_event_json.json");
    std::stringstream text;
    text << in.rdbuf();
    const engine::ManualClock utc;
    const auto schedule = EventSchedule::Parse(text.str(), "Event_Mafia", utc, engine::Culture{});
    ASSERT_TRUE(schedule) << schedule.message();
    // The counts must match before the loop, because it uses the same index for kEvents.
    ASSERT_EQ(schedule->events.size(), game::events::kEvents.size());
    for (size_t i = 0; i < schedule->events.size(); ++i) {
        const game::ScheduledEvent& e = schedule->events[i];
        SCOPED_TRACE(e.key);
        EXPECT_EQ(e.key, game::events::kEvents[i].key);
        EXPECT_TRUE(e.started);
        const auto length = e.end - e.start;
        // Seven to nine weeks, which is 1176 to 1512 hours, both ends included.
        EXPECT_GE(length, hours(24 * 7 * 7));
        EXPECT_LE(length, hours(24 * 7 * 9));
        if (i == 0) {
            EXPECT_EQ(e.startTime.year, 2027);
            EXPECT_EQ(e.startTime.month, 1u);
        } else {
            // A day between one event's end and the next one's start: one event runs at a time.
            EXPECT_EQ(e.start - schedule->events[i - 1].end, hours(24));
        }
    }
}

}  // namespace
}  // namespace game_test
