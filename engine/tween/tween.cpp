/*
 * Steps one tween through its delay, start and loops. Advance spends the frame time on the delay
 * first, has the driver capture its start value once, then applies eased progress. Finish jumps to
 * the end and is also how Advance completes. A false from the driver becomes Step::Lost.
 */
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {

void Tween::SetDelay(float seconds) {
    if (m_begun) return;
    m_delayLeft = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

void Tween::SetLoops(int count, LoopType type) {
    m_loops = count < 0 ? -1 : count;
    m_loopType = type;
}

void Tween::SetTarget(const SceneObject& target) {
    m_target = target.GetHandle();
    m_hasTarget = true;
}

bool Tween::HasTarget(const SceneObject& target) const { return m_hasTarget && m_target == target.GetHandle(); }

bool Tween::TargetLost() const {
    if (!m_hasTarget) return false;
    const SceneObject* target = m_target.Get();
    return !target || target->isDestroyed();
}

Tween::Step Tween::Finish() {
    if (!m_begun) {
        m_begun = true;
        if (!Drive(Stage::Begin, 0.0f)) return Step::Lost;
    }
    m_loop = LastLoop();
    // With Yoyo and 2 loops the last loop has index 1 and runs backwards, so the tween ends on its
    // start value.
    if (!Drive(Stage::Apply, Backwards(m_loop) ? 0.0f : 1.0f)) return Step::Lost;
    return Step::Completed;
}

Tween::Step Tween::Advance(float dt) {
    double remaining = dt > 0.0f ? static_cast<double>(dt) : 0.0;
    if (m_delayLeft > 0.0) {
        if (remaining < m_delayLeft) {
            m_delayLeft -= remaining;
            return Step::Running;
        }
        remaining -= m_delayLeft;
        m_delayLeft = 0.0;
    }
    if (!m_begun) {
        m_begun = true;
        if (!Drive(Stage::Begin, 0.0f)) return Step::Lost;
    }
    // A zero-length tween plays once, whatever its loops say.
    if (m_duration <= 0.0) {
        m_loops = 1;
        return Finish();
    }
    m_elapsed += remaining;
    const double wraps = std::floor(m_elapsed / m_duration);
    if (wraps >= 1.0) {
        // With a duration of 0.5 and 3 loops, 1.2 seconds wraps twice and leaves 0.2 in loop 2;
        // 1.5 seconds wraps three times, passes the last index and finishes.
        if (m_loops >= 0 && static_cast<double>(m_loop) + wraps > static_cast<double>(LastLoop())) return Finish();
        m_loop += static_cast<int64_t>(wraps);
        m_elapsed -= wraps * m_duration;
    }
    const auto t = static_cast<float>(m_elapsed / m_duration);
    const float k = Easing::Evaluate(m_ease, Backwards(m_loop) ? 1.0f - t : t);
    return Drive(Stage::Apply, k) ? Step::Running : Step::Lost;
}

}  // namespace engine
