#pragma once
#include <chrono>

namespace app {

// Sleeps until the next frame is due at the target rate; never spins. A frame that ran late
// moves the schedule on instead of rushing the frames after it.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    void SetRate(int framesPerSecond);
    void Wait();
    // Starts the schedule afresh (after a pause, say).
    void Reset();
    // Seconds since the previous call (the frame's real delta).
    float Lap();

private:
    Clock::duration m_period = std::chrono::microseconds(16667);
    Clock::time_point m_next = Clock::now();
    Clock::time_point m_lap = Clock::now();
    int m_rate = 60;
};

}  // namespace app
