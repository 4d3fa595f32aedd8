/*
 * Keeps a running deadline that Wait moves on by one period each frame, and separately times laps
 * between frames.
 */
#include "app/frame_pacer.h"

#include <thread>

namespace app {

void FramePacer::SetRate(int framesPerSecond) {
    if (framesPerSecond <= 0) framesPerSecond = 60;
    if (framesPerSecond == m_rate) return;
    m_rate = framesPerSecond;
    m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
}

void FramePacer::Wait() {
    m_next += m_period;
    const auto now = Clock::now();
    // More than one period behind, the schedule restarts from now; a smaller lag is kept, so the
    // next frames can catch up.
    if (m_next < now - m_period) {
        m_next = now;
        return;
    }
    if (m_next > now) std::this_thread::sleep_until(m_next);
}

void FramePacer::Reset() {
    m_next = Clock::now();
    m_lap = m_next;
}

float FramePacer::Lap() {
    const auto now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - m_lap).count();
    m_lap = now;
    return seconds;
}

}  // namespace app
