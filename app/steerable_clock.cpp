/*
 * Time is either a stored instant or the system clock plus a shift, and both setters change
 * whichever one is in force.
 */
#include "app/steerable_clock.h"

namespace app {

SteerableClock::SteerableClock() = default;

SteerableClock::SteerableClock(engine::SystemTime frozenAt) : m_flow(ClockFlow::Frozen), m_frozen(frozenAt) {}

engine::SystemTime SteerableClock::UtcNow() const { return m_flow == ClockFlow::Frozen ? m_frozen : m_system.UtcNow() + m_shift; }

std::chrono::seconds SteerableClock::UtcOffsetAt(engine::SystemTime instant) const { return m_system.UtcOffsetAt(instant); }

void SteerableClock::Advance(std::chrono::duration<double> by) {
    // Rounded to the nearest tick, not truncated, so many fractional steps do not drift to one
    // side.
    const auto step = std::chrono::round<std::chrono::system_clock::duration>(by);
    if (m_flow == ClockFlow::Frozen) m_frozen += step;
    else m_shift += step;
}

void SteerableClock::Set(engine::SystemTime utc) {
    if (m_flow == ClockFlow::Frozen) m_frozen = utc;
    else m_shift = utc - m_system.UtcNow();
}

}  // namespace app
