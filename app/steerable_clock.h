#pragma once
#include <chrono>

#include "engine/device/clock.h"

namespace app {

enum class ClockFlow { FollowSystem, Frozen };

// The app's device clock. Following the system it is the machine's time shifted by what a
// script added; frozen (--clock) it stands at its instant and moves only when told. The zone
// is the machine's either way.
class SteerableClock final : public engine::Clock {
public:
    SteerableClock();
    explicit SteerableClock(engine::SystemTime frozenAt);

    engine::SystemTime UtcNow() const override;
    std::chrono::seconds UtcOffsetAt(engine::SystemTime instant) const override;

    ClockFlow flow() const { return m_flow; }
    void Advance(std::chrono::duration<double> by);
    void Set(engine::SystemTime utc);

private:
    engine::SystemClock m_system;
    ClockFlow m_flow = ClockFlow::FollowSystem;
    engine::SystemTime m_frozen;
    std::chrono::system_clock::duration m_shift{0};
};

}  // namespace app
