#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/clock.h"

namespace game {

// The game's stored point in time: a count of UTC ticks (100 ns since 0001-01-01 00:00:00) in
// the low 62 bits of a signed 64-bit integer whose top bit marks a local time, so the integer
// is negative; stored as its decimal text. Every timer that outlives the app keeps its leaving
// time in this form.
class TimeStamp {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 24LL * 3600 * kTicksPerSecond;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // UTC ticks of an instant.
    static int64_t TicksOf(engine::SystemTime utc);
    // UTC ticks packed with the local-time mark; a negative count wraps by 2^62 first.
    static int64_t Pack(int64_t utcTicks);
    // The UTC ticks back; a low part within a day of 2^62 stands for a small negative count.
    static int64_t UtcTicksOf(int64_t packed);

    // The stamp text of the clock's current instant.
    static std::string Now(const engine::Clock& clock);
    static std::string TextOf(engine::SystemTime utc);
    // The UTC ticks of a stamp text; nullopt when the text is not a 64-bit integer.
    static std::optional<int64_t> Parse(std::string_view text);

    // Seconds from the stamp to the clock's now, measured between the two UTC instants so a
    // change of the zone's offset in between does not shift it; negative when the clock was
    // set back. nullopt when the text does not parse.
    static std::optional<double> SecondsSince(std::string_view text, const engine::Clock& clock);
    // The stamp as the device's local wall-clock time (on the scale of Clock::LocalNow);
    // nullopt when it does not parse or lies outside the clock's range.
    static std::optional<engine::SystemTime> LocalTimeOf(std::string_view text, const engine::Clock& clock);
};

}  // namespace game
