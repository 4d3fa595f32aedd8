#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"

namespace engine {

class SceneObject;

enum class LoopType { Restart, Yoyo };

// One running tween, owned by the TweenManager; game code holds a TweenHandle instead.
class Tween {
public:
    enum class Stage { Begin, Apply };
    // Begin captures the start value; Apply sets the value at eased progress k (0 start, 1 end).
    // Either returns false when what it drives is gone, which ends the tween silently.
    using Driver = std::function<bool(Stage stage, float k)>;
    enum class Step { Running, Completed, Lost };

    Tween(uint64_t id, float duration, Driver driver) : m_id(id), m_duration(duration), m_driver(std::move(driver)) {}

    uint64_t id() const { return m_id; }
    bool alive() const { return !m_dead; }
    void MarkDead() { m_dead = true; }

    // Only before the delay has run out.
    void SetDelay(float seconds);
    void SetEase(Ease ease) { m_ease = ease; }
    // Plays `count` times in all (-1 for ever; 0 and 1 both play once).
    void SetLoops(int count, LoopType type);
    void SetOnComplete(std::function<void()> callback) { m_onComplete = std::move(callback); }
    const std::function<void()>& onComplete() const { return m_onComplete; }
    void SetTarget(const SceneObject& target);
    bool HasTarget(const SceneObject& target) const;
    // It had a target and that target is destroyed.
    bool TargetLost() const;

    // Advances the game time; leftover time carries into the next loop.
    Step Advance(float dt);
    // Jumps to where the last loop ends.
    Step Finish();

private:
    bool Drive(Stage stage, float k) { return !m_driver || m_driver(stage, k); }
    bool Backwards(int64_t loop) const { return m_loopType == LoopType::Yoyo && (loop % 2) == 1; }
    int64_t LastLoop() const { return m_loops < 0 ? m_loop : static_cast<int64_t>(m_loops > 1 ? m_loops - 1 : 0); }

    uint64_t m_id = 0;
    double m_duration = 0.0;
    Driver m_driver;
    std::function<void()> m_onComplete;
    Handle<SceneObject> m_target;
    double m_delayLeft = 0.0;
    double m_elapsed = 0.0;
    int64_t m_loop = 0;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = Ease::OutQuad;
    bool m_hasTarget = false;
    bool m_begun = false;
    bool m_dead = false;
};

}  // namespace engine
