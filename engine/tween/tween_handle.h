#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class SceneObject;
class TweenManager;

// Names one tween by id, so it never dangles: once the tween has finished, been killed or lost
// its target, every call does nothing and IsActive() is false. Setters chain:
//   GetTweens().Move(panel, {0, 0}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f);
// Valid while its TweenManager (the engine) lives.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager& manager, uint64_t id) : m_manager(&manager), m_id(id) {}

    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Runs once, when the last loop ends (or on Complete); never for a killed tween.
    TweenHandle OnComplete(std::function<void()> callback) const;
    // Ties a Value tween to an object: it dies with it and KillTweensOf reaches it.
    TweenHandle SetTarget(SceneObject& target) const;

    void Kill() const;
    // Jumps to the end value and runs the completion callback.
    void Complete() const;
    bool IsActive() const;
    uint64_t id() const { return m_id; }

private:
    Tween* Get() const;

    TweenManager* m_manager = nullptr;
    uint64_t m_id = 0;
};

}  // namespace engine
