/*
 * Turns instants into the stored decimal stamp and back. Writing runs from TicksOf through Pack to
 * text; reading runs from Parse through UtcTicksOf to plain UTC ticks, which SecondsSince and
 * LocalTimeOf build on. No state is kept, and unreadable text comes back as nullopt, never as a
 * zero time.
 */
#include "game/common/time_stamp.h"

#include <charconv>
#include <chrono>

namespace game {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeStamp::kTicksPerSecond>>;

constexpr int64_t kWrap = int64_t{1} << 62;
constexpr uint64_t kLocalMark = uint64_t{1} << 63;

}  // namespace

// Floor, not a cut toward zero, so an instant before 1970 also lands on the tick at or below it.
int64_t TimeStamp::TicksOf(engine::SystemTime utc) { return std::chrono::floor<Ticks>(utc.time_since_epoch()).count() + kUnixEpochTicks; }

int64_t TimeStamp::Pack(int64_t utcTicks) {
    // A count of -1 becomes 2^62 - 1 here, and UtcTicksOf subtracts 2^62 to get -1 back.
    if (utcTicks < 0) utcTicks += kWrap;
    const uint64_t bits = (static_cast<uint64_t>(utcTicks) & static_cast<uint64_t>(kWrap - 1)) | kLocalMark;
    return static_cast<int64_t>(bits);
}

int64_t TimeStamp::UtcTicksOf(int64_t packed) {
    const int64_t low = static_cast<int64_t>(static_cast<uint64_t>(packed) & static_cast<uint64_t>(kWrap - 1));
    return low > kWrap - kTicksPerDay ? low - kWrap : low;
}

std::string TimeStamp::Now(const engine::Clock& clock) { return TextOf(clock.UtcNow()); }

std::string TimeStamp::TextOf(engine::SystemTime utc) { return std::to_string(Pack(TicksOf(utc))); }

std::optional<int64_t> TimeStamp::Parse(std::string_view text) {
    int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, packed);
    // from_chars stops at the first foreign character, so without the end check "12x" would pass
    // as 12.
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return UtcTicksOf(packed);
}

std::optional<double> TimeStamp::SecondsSince(std::string_view text, const engine::Clock& clock) {
    const std::optional<int64_t> then = Parse(text);
    if (!then) return std::nullopt;
    const int64_t elapsed = TicksOf(clock.UtcNow()) - *then;
    return static_cast<double>(elapsed) / static_cast<double>(kTicksPerSecond);
}

std::optional<engine::SystemTime> TimeStamp::LocalTimeOf(std::string_view text, const engine::Clock& clock) {
    const std::optional<int64_t> ticks = Parse(text);
    if (!ticks) return std::nullopt;
    // The clock's time points count nanoseconds from 1970 in 64 bits: about 1677 to 2262.
    using Limits = std::chrono::duration_values<engine::SystemTime::duration::rep>;
    // Flooring the lowest nanosecond count gives a tick just below the range; adding one keeps the
    // conversion back from overflowing.
    const auto lowest = std::chrono::floor<Ticks>(engine::SystemTime::duration{Limits::min()}).count() + 1;
    const auto highest = std::chrono::floor<Ticks>(engine::SystemTime::duration{Limits::max()}).count();
    const int64_t sinceEpoch = *ticks - kUnixEpochTicks;
    if (sinceEpoch < lowest || sinceEpoch > highest) return std::nullopt;
    const engine::SystemTime utc{std::chrono::duration_cast<engine::SystemTime::duration>(Ticks{sinceEpoch})};
    return clock.ToLocal(utc);
}

}  // namespace game
