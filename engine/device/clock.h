#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

// The device clock: UTC now and the local zone's offset at any instant.
class Clock {
public:
    virtual ~Clock() = default;
    virtual SystemTime UtcNow() const = 0;
    // Local time minus UTC at that instant (daylight saving included).
    virtual std::chrono::seconds UtcOffsetAt(SystemTime instant) const = 0;

    // Local wall-clock time as a time point on the same scale ("UTC" fields read as local).
    SystemTime LocalNow() const { return ToLocal(UtcNow()); }
    SystemTime ToLocal(SystemTime utc) const { return utc + UtcOffsetAt(utc); }
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    SystemTime UtcNow() const override;
    std::chrono::seconds UtcOffsetAt(SystemTime instant) const override;
};

// A clock that tests and scripts set and move; its zone is a fixed offset or a rule.
class ManualClock final : public Clock {
public:
    using ZoneRule = std::function<std::chrono::seconds(SystemTime)>;

    explicit ManualClock(SystemTime start = SystemTime{}, std::chrono::seconds offset = std::chrono::seconds{0});
    SystemTime UtcNow() const override { return m_now; }
    std::chrono::seconds UtcOffsetAt(SystemTime instant) const override;

    void Set(SystemTime utc) {
        m_now = utc;
        m_carryTicks = 0.0;
    }
    void Advance(std::chrono::duration<double> by);
    // A fixed offset; replaces any zone rule.
    void SetOffset(std::chrono::seconds offset);
    // A rule such as a daylight-saving change; an empty rule falls back to the fixed offset.
    void SetZoneRule(ZoneRule rule) { m_rule = std::move(rule); }

private:
    SystemTime m_now;
    double m_carryTicks = 0.0;  // what rounding to whole ticks left over, so frame steps do not drift
    std::chrono::seconds m_offset{0};
    ZoneRule m_rule;
};

// "2026-12-27T12:00:00Z" or "2026-12-27T12:00:00" (taken as UTC), optional fraction, or an
// offset "+01:00" / "-0530" that is converted to UTC; false on error (out is left alone).
bool ParseIsoTime(std::string_view text, SystemTime& out);
// "2026-12-27T12:00:00Z"; a fraction of a second is written in groups of three digits (".250").
std::string FormatIsoTime(SystemTime utc);

// Days since 1970-01-01 of a proleptic Gregorian date, and back (no time zone involved).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);

}  // namespace engine
