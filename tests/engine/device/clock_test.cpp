/*
 * Checks a hand-driven clock, ISO time text, calendar day arithmetic and the offsets the system
 * clock reports for a time zone. Expected instants mostly come from At, which uses the parser
 * under test, so raw second counts and a comparison with the C library's gmtime_r and strftime tie
 * the results to something independent. Local time is an instant shifted by the offset, which is
 * why local results are also formatted with a "Z". Tests that change TZ affect the whole process
 * and go through a fixture that restores it.
 */
#include "engine/device/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine_test {

namespace {

using namespace std::chrono_literals;
using engine::FormatIsoTime;
using engine::ManualClock;
using engine::ParseIsoTime;
using engine::SystemTime;

// Uses EXPECT because a fatal ASSERT can only return from a void function; on bad text the failure
// is recorded and the caller goes on with t as the parser left it.
SystemTime At(const char* iso) {
    SystemTime t;
    EXPECT_TRUE(ParseIsoTime(iso, t)) << iso;
    return t;
}

TEST(ManualClock, AdvancesByFractionalSecondsBothWays) {
    ManualClock clock(At("2026-12-27T12:00:00Z"));
    clock.Advance(std::chrono::duration<double>(1.5));
    EXPECT_EQ(FormatIsoTime(clock.UtcNow()), "2026-12-27T12:00:01.500Z");
    clock.Advance(std::chrono::duration<double>(0.25));
    EXPECT_EQ(FormatIsoTime(clock.UtcNow()), "2026-12-27T12:00:01.750Z");
    clock.Advance(std::chrono::duration<double>(-2.0));
    EXPECT_EQ(FormatIsoTime(clock.UtcNow()), "2026-12-27T11:59:59.750Z");
    clock.Advance(std::chrono::duration<double>(86400.0 * 5));
    EXPECT_EQ(FormatIsoTime(clock.UtcNow()), "2027-01-01T11:59:59.750Z");
    clock.Set(At("2030-01-01T00:00:00Z"));
    EXPECT_EQ(FormatIsoTime(clock.UtcNow()), "2030-01-01T00:00:00Z");
}

TEST(ManualClock, ManySmallStepsDoNotDrift) {
    ManualClock clock(At("2026-01-01T00:00:00Z"));
    // The 216,000 steps add up to one hour; a third of a nanosecond lost on each would come to 72
    // microseconds, far beyond the 1 ns allowed below.
    for (int i = 0; i < 3600 * 60; ++i) clock.Advance(std::chrono::duration<double>(1.0 / 60.0));
    // Rounding each step to whole ticks would lose a third of a nanosecond per frame.
    const auto error = clock.UtcNow() - At("2026-01-01T01:00:00Z");
    EXPECT_LE(std::chrono::abs(error), 1ns);
}

TEST(ManualClock, FixedOffsetGivesLocalTime) {
    ManualClock clock(At("2026-12-27T23:30:00Z"), 2h);
    EXPECT_EQ(clock.UtcOffsetAt(clock.UtcNow()), 2h);
    EXPECT_EQ(FormatIsoTime(clock.LocalNow()), "2026-12-28T01:30:00Z");
    clock.SetOffset(-5h);
    EXPECT_EQ(FormatIsoTime(clock.LocalNow()), "2026-12-27T18:30:00Z");
}

TEST(ManualClock, ZoneRuleModelsADaylightSavingChange) {
    // Central Europe springs forward at 01:00 UTC on 2026-03-29.
    const SystemTime change = At("2026-03-29T01:00:00Z");
    ManualClock clock(At("2026-03-29T00:30:00Z"), 1h);
    // The rule receives a UTC instant and returns the offset in force then; the change instant
    // itself already belongs to the new offset.
    clock.SetZoneRule([change](SystemTime t) { return t < change ? std::chrono::seconds{1h} : std::chrono::seconds{2h}; });

    EXPECT_EQ(FormatIsoTime(clock.LocalNow()), "2026-03-29T01:30:00Z");
    // UTC goes from 00:30 to 01:30, past the change: 00:30 + 1 h read 01:30, and 01:30 + 2 h reads
    // 03:30.
    clock.Advance(std::chrono::duration<double>(3600.0));
    // One real hour later the wall clock shows two hours later.
    EXPECT_EQ(FormatIsoTime(clock.LocalNow()), "2026-03-29T03:30:00Z");
    EXPECT_EQ(clock.UtcOffsetAt(change - 1s), 1h);
    EXPECT_EQ(clock.UtcOffsetAt(change), 2h);

    clock.SetOffset(3h);  // a fixed offset replaces the rule
    EXPECT_EQ(clock.UtcOffsetAt(change - 1s), 3h);
    EXPECT_EQ(clock.UtcOffsetAt(change), 3h);
}

TEST(IsoTime, KnowsTheEpochAndAKnownInstant) {
    EXPECT_EQ(At("1970-01-01T00:00:00Z"), SystemTime{});
    // This is 20,814 days and 12 hours after the epoch: 20,814 * 86,400 + 43,200 = 1,798,372,800.
    EXPECT_EQ(At("2026-12-27T12:00:00Z").time_since_epoch(), std::chrono::seconds{1798372800});
    EXPECT_EQ(FormatIsoTime(SystemTime{std::chrono::seconds{1798372800}}), "2026-12-27T12:00:00Z");
}

TEST(IsoTime, ParsesTheAcceptedSpellingsToUtc) {
    struct Case {
        const char* text;
        const char* utc;
    };
    // Text without a zone counts as UTC, and an offset is subtracted: 13:30 at +01:30 is 12:00
    // UTC. Digits past the ninth are cut, not rounded, so .1234567899 ends in 789. On output the
    // fraction is left out when it is zero and otherwise has three, six or nine digits, so .5
    // comes back as .500.
    const std::vector<Case> cases = {
        {"2026-12-27T12:00:00Z", "2026-12-27T12:00:00Z"},
        {"2026-12-27T12:00:00", "2026-12-27T12:00:00Z"},
        {"2026-12-27t12:00:00z", "2026-12-27T12:00:00Z"},
        {"2026-12-27T12:00:00.5Z", "2026-12-27T12:00:00.500Z"},
        {"2026-12-27T12:00:00,25", "2026-12-27T12:00:00.250Z"},
        {"2026-12-27T12:00:00.000001Z", "2026-12-27T12:00:00.000001Z"},
        {"2026-12-27T12:00:00.123456789Z", "2026-12-27T12:00:00.123456789Z"},
        {"2026-12-27T12:00:00.1234567899Z", "2026-12-27T12:00:00.123456789Z"},
        {"2026-12-27T12:00:00.000Z", "2026-12-27T12:00:00Z"},
        {"2026-12-27T13:30:00+01:30", "2026-12-27T12:00:00Z"},
        {"2026-12-27T00:30:00-0100", "2026-12-27T01:30:00Z"},
        {"2026-12-27T17:00:00+05", "2026-12-27T12:00:00Z"},
        {"2027-01-01T00:30:00+01:00", "2026-12-31T23:30:00Z"},
        {"2026-12-31T23:00:00.75-02:00", "2027-01-01T01:00:00.750Z"},
        {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00Z"},
        {"2000-02-29T23:59:59Z", "2000-02-29T23:59:59Z"},
        {"1969-12-31T23:59:59.250Z", "1969-12-31T23:59:59.250Z"},
        {"1900-03-01T00:00:00Z", "1900-03-01T00:00:00Z"},
    };
    for (const Case& c : cases) {
        SystemTime t;
        ASSERT_TRUE(ParseIsoTime(c.text, t)) << c.text;
        EXPECT_EQ(FormatIsoTime(t), c.utc) << c.text;
    }
}

TEST(IsoTime, RejectsMalformedTextAndLeavesTheOutputAlone) {
    // Covers wrong field widths, missing parts, trailing characters and values out of range.
    // February 29 is refused in 2026 and also in 1900, since a century year is a leap year only
    // when divisible by 400. Second 60 is refused, so a leap second cannot be written.
    const std::vector<const char*> bad = {
        "",
        "2026-12-27",
        "2026-12-27T12:00",
        "2026-12-27 12:00:00Z",
        "26-12-27T12:00:00Z",
        "2026-1-27T12:00:00Z",
        "2026-13-01T00:00:00Z",
        "2026-00-01T00:00:00Z",
        "2026-12-00T00:00:00Z",
        "2026-02-29T00:00:00Z",
        "1900-02-29T00:00:00Z",
        "2026-04-31T00:00:00Z",
        "2026-12-27T24:00:00Z",
        "2026-12-27T12:60:00Z",
        "2026-12-27T12:00:60Z",
        "2026-12-27T12:00:00.Z",
        "2026-12-27T12:00:00ZZ",
        "2026-12-27T12:00:00Z ",
        "2026-12-27T12:00:00+1",
        "2026-12-27T12:00:00+01:",
        "2026-12-27T12:00:00+01:5",
        "2026-12-27T12:00:00+24:00",
        "2026-12-27T12:00:00+01:60",
        "2026-12-27T12:00:00junk",
        "2026-12-27T1a:00:00Z",
        "3000-01-01T00:00:00Z",  // past the clock's range
        "1500-01-01T00:00:00Z",
    };
    // Differs from the epoch, so a parser that resets its output before failing is caught as well
    // as one that stores a partial result.
    const SystemTime untouched = At("2001-02-03T04:05:06Z");
    for (const char* text : bad) {
        SystemTime t = untouched;
        EXPECT_FALSE(ParseIsoTime(text, t)) << text;
        EXPECT_EQ(t, untouched) << text;
    }
}

TEST(IsoTime, AgreesWithGmtimeAcrossCenturies) {
    // Steps a little over a prime number of hours so days, months and leap years all vary.
    const int64_t step = 7919 * 3600 + 1237;
    // The step is 28,509,637 seconds, almost 330 days, which gives 333 samples; the extra 1,237
    // seconds also shift the minutes and seconds each time.
    for (int64_t secs = -2'208'988'800; secs < 7'258'118'400; secs += step) {  // 1900 .. 2200
        const auto t = static_cast<std::time_t>(secs);
        std::tm parts{};
        ASSERT_NE(gmtime_r(&t, &parts), nullptr);
        char expected[32];
        std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%SZ", &parts);
        const SystemTime instant{std::chrono::seconds{secs}};
        ASSERT_EQ(FormatIsoTime(instant), expected);
        SystemTime back;
        ASSERT_TRUE(ParseIsoTime(expected, back)) << expected;
        ASSERT_EQ(back, instant) << expected;
    }
}

TEST(IsoTime, CivilDaysRoundTripDayByDay) {
    int64_t year = 0;
    unsigned month = 0, day = 0;
    // Day 0 is 1970-01-01, so day -1 has to step back over both a month and a year.
    engine::CivilFromDays(-1, year, month, day);
    EXPECT_EQ(year, 1969);
    EXPECT_EQ(month, 12u);
    EXPECT_EQ(day, 31u);
    int64_t previousYear = 0;
    unsigned previousMonth = 0, previousDay = 0;
    // Gives the first day of the loop a predecessor to compare with.
    engine::CivilFromDays(-200'000, previousYear, previousMonth, previousDay);
    for (int64_t days = -199'999; days < 200'000; ++days) {
        engine::CivilFromDays(days, year, month, day);
        // The round trip alone would pass if both functions were shifted by the same amount; the
        // fixed date for day -1 and the check against the previous day rule that out.
        ASSERT_EQ(engine::DaysFromCivil(year, month, day), days);
        // Consecutive days either follow within a month or start the next one.
        const bool sameMonth = year == previousYear && month == previousMonth && day == previousDay + 1;
        const bool nextMonth = day == 1 && ((year == previousYear && month == previousMonth + 1) ||
                                            (year == previousYear + 1 && month == 1 && previousMonth == 12));
        ASSERT_TRUE(sameMonth || nextMonth) << days;
        previousYear = year;
        previousMonth = month;
        previousDay = day;
    }
}

// Sets TZ for one test and puts the old value back.
class SystemClockZone : public ::testing::Test {
protected:
    void SetUp() override {
        // Stays empty when TZ was unset, so TearDown can tell that from a TZ set to empty text and
        // removes the variable again.
        if (const char* tz = std::getenv("TZ")) m_saved = tz;
    }
    void TearDown() override {
        if (m_saved) setenv("TZ", m_saved->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        // The C library keeps the zone it parsed last; tzset makes it read the new TZ.
        tzset();
    }

    engine::SystemClock m_clock;

private:
    std::optional<std::string> m_saved;
};

TEST_F(SystemClockZone, UtcHasNoOffset) {
    UseZone("UTC0");
    for (const char* iso : {"2026-01-15T12:00:00Z", "2026-07-15T12:00:00Z", "1980-06-01T00:00:00Z"}) {
        EXPECT_EQ(m_clock.UtcOffsetAt(At(iso)), 0s) << iso;
    }
    EXPECT_EQ(m_clock.UtcOffsetAt(m_clock.UtcNow()), 0s);
}

// In a POSIX rule the sign counts westward, so CET-1 is one hour ahead of UTC. M3.5.0 is the last
// Sunday of March, by default at 02:00 local time, which is 01:00 UTC and the instant where the
// offset below changes from 1 h to 2 h.
TEST_F(SystemClockZone, FollowsAPosixRuleWithDaylightSaving) {
    // Needs no zone files: Central European rules spelled out.
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-01-15T12:00:00Z")), 1h);
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-07-15T12:00:00Z")), 2h);
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-03-29T00:59:59Z")), 1h);
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-03-29T01:00:00Z")), 2h);
    EXPECT_EQ(FormatIsoTime(m_clock.ToLocal(At("2026-07-15T12:00:00Z"))), "2026-07-15T14:00:00Z");

    UseZone("IST-5:30");
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-07-15T12:00:00Z")), 5h + 30min);
}

TEST_F(SystemClockZone, FollowsTheZoneDatabase) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no zone database";
    UseZone("Europe/Berlin");
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-01-15T12:00:00Z")), 1h);
    // Summer time ends at 01:00 UTC on this day, and that instant already has the winter offset.
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-10-25T00:59:59Z")), 2h);
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-10-25T01:00:00Z")), 1h);
    // Sub-second instants belong to the second they fall in.
    EXPECT_EQ(m_clock.UtcOffsetAt(At("2026-10-25T00:59:59.999Z")), 2h);
    EXPECT_EQ(m_clock.UtcOffsetAt(At("1969-07-20T20:17:00Z")), 1h);  // before 1970 too
}

}  // namespace

}  // namespace engine_test
