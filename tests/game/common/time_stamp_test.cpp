/*
 * Checks how a moment is stored as text and read back, and how a count of seconds is shown as a
 * clock. Time comes from a ManualClock, so the tests set the instant and the zone themselves and
 * move them by exact amounts. A stamp taken from the clock is parsed, measured against the clock
 * after it has moved, or turned back into local time. The countdown checks are separate and use
 * plain float seconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/device/clock.h"
#include "game/common/countdown_text.h"
#include "game/common/time_stamp.h"

namespace game_test {

namespace {

using game::TimeStamp;
using std::chrono::seconds;

// A text that does not parse fails the test but does not stop it, so the caller still gets a time
// back.
engine::SystemTime At(const char* iso) {
    engine::SystemTime t;
    EXPECT_TRUE(engine::ParseIsoTime(iso, t)) << iso;
    return t;
}

TEST(TimeStamp, IsNegativeDecimalTextOfUtcTicksWithTheLocalMark) {
    // 2026-01-05 10:00:00 UTC is 639032040000000000 ticks after 0001-01-01.
    const engine::SystemTime instant = At("2026-01-05T10:00:00Z");
    EXPECT_EQ(TimeStamp::TicksOf(instant), 639032040000000000);
    // The sign bit is the local mark and the ticks sit below it: -9223372036854775808 +
    // 639032040000000000 = -8584339996854775808.
    EXPECT_EQ(TimeStamp::TextOf(instant), "-8584339996854775808");
    EXPECT_EQ(TimeStamp::Parse("-8584339996854775808"), 639032040000000000);

    // The zone does not enter the stored instant: the same moment seen from +05:30.
    engine::ManualClock clock(instant, seconds{5 * 3600 + 1800});
    EXPECT_EQ(TimeStamp::Now(clock), "-8584339996854775808");
}

TEST(TimeStamp, RoundTripsAndMeasuresFractionalSeconds) {
    engine::ManualClock clock(At("2026-03-01T23:59:59.250Z"), seconds{3600});
    const std::string stamp = TimeStamp::Now(clock);
    ASSERT_EQ(stamp.front(), '-');
    EXPECT_EQ(TimeStamp::Parse(stamp), TimeStamp::TicksOf(clock.UtcNow()));
    clock.Advance(std::chrono::duration<double>(90.5));
    EXPECT_DOUBLE_EQ(*TimeStamp::SecondsSince(stamp, clock), 90.5);
    // A clock set back gives a negative time.
    clock.Advance(std::chrono::duration<double>(-100.5));
    EXPECT_DOUBLE_EQ(*TimeStamp::SecondsSince(stamp, clock), -10.0);
}

TEST(TimeStamp, NegativeTickCountsWrapBy2To62AndComeBack) {
    constexpr int64_t kWrap = int64_t{1} << 62;
    constexpr int64_t kHour = 3600 * TimeStamp::kTicksPerSecond;
    // The last negative and the last positive value sit on either side of the cut. Packed,
    // -kTicksPerDay + 1 becomes kWrap - kTicksPerDay + 1 and must come back negative, while kWrap
    // - kTicksPerDay, one tick lower, must stay positive.
    const std::vector<int64_t> ticks = {
        0, 1, -1, -kHour, -TimeStamp::kTicksPerDay + 1, 639032040000000000, kWrap - TimeStamp::kTicksPerDay};
    for (int64_t t : ticks) {
        const int64_t packed = TimeStamp::Pack(t);
        EXPECT_LT(packed, 0) << t;  // the local mark is the sign bit
        EXPECT_EQ(TimeStamp::UtcTicksOf(packed), t) << t;
        EXPECT_EQ(TimeStamp::Parse(std::to_string(packed)), t) << t;
    }
    EXPECT_EQ(TimeStamp::Pack(-kHour) & (kWrap - 1), kWrap - kHour);
    EXPECT_EQ(TimeStamp::Pack(0), std::numeric_limits<int64_t>::min());
}

TEST(TimeStamp, TextThatIsNotAnIntegerDoesNotParse) {
    engine::ManualClock clock(At("2026-01-05T10:00:00Z"));
    // The whole text must be one integer that fits 64 bits: a leading space, a trailing letter, a
    // fraction and a twenty-digit number are refused. The two calls that take a clock pass the
    // failure on as an empty optional.
    for (const char* text : {"", "abc", "-85843399968547758x", " -1", "1.5", "99999999999999999999", "--1"}) {
        EXPECT_FALSE(TimeStamp::Parse(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(TimeStamp::SecondsSince(text, clock).has_value()) << text;
        EXPECT_FALSE(TimeStamp::LocalTimeOf(text, clock).has_value()) << text;
    }
}

TEST(TimeStamp, ElapsedTimeAcrossADaylightSavingChangeIsTheRealTime) {
    // The zone moves from +01:00 to +02:00 at 01:00 UTC; the player leaves ten minutes
    // before and comes back ten minutes after.
    const engine::SystemTime change = At("2026-03-29T01:00:00Z");
    engine::ManualClock clock(change - std::chrono::minutes(10));
    clock.SetZoneRule([change](engine::SystemTime t) { return t < change ? seconds{3600} : seconds{7200}; });
    const std::string stamp = TimeStamp::Now(clock);
    clock.Advance(std::chrono::duration<double>(1200.0));
    EXPECT_DOUBLE_EQ(*TimeStamp::SecondsSince(stamp, clock), 1200.0);
    // Read back as local time, each moment keeps the offset of its own instant.
    EXPECT_EQ(*TimeStamp::LocalTimeOf(stamp, clock), change - std::chrono::minutes(10) + seconds{3600});
    // The stamp reads 01:50 local (00:50 UTC + 1 h) and the clock now reads 03:10 (01:10 UTC + 2
    // h), so local times differ by 80 minutes though only 20 have passed.
    EXPECT_EQ(clock.LocalNow() - *TimeStamp::LocalTimeOf(stamp, clock), std::chrono::minutes(80));
}

TEST(CountdownText, HoursOfTheDayAndTotalHours) {
    struct Case {
        float seconds;
        const char* ofDay;
        const char* total;
    };
    // Parts of a second are cut off after the rounding to milliseconds, so 75.6 shows 15 seconds
    // but 59.9996 becomes a full minute. 90061 is one day, 1 h, 1 min and 1 s, where the two forms
    // part: 01 against 25 hours. Below zero, the minutes and the seconds each carry their own
    // sign.
    const std::vector<Case> cases = {
        {0.0f, "00:00:00", "00:00:00"},       {75.6f, "00:01:15", "00:01:15"},
        {3725.0f, "01:02:05", "01:02:05"},    {59.9996f, "00:01:00", "00:01:00"},  // to the nearest millisecond first
        {90061.0f, "01:01:01", "25:01:01"},   {360000.0f, "04:00:00", "100:00:00"},
        {-75.6f, "00:-01:-15", "00:-01:-15"}, {std::numeric_limits<float>::quiet_NaN(), "00:00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::CountdownText::HoursOfDay(c.seconds), c.ofDay) << c.seconds;
        EXPECT_EQ(game::CountdownText::TotalHours(c.seconds), c.total) << c.seconds;
    }
}

}  // namespace

}  // namespace game_test
