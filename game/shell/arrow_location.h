#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_handle.h"

namespace game {

// A tutorial bubble's pointer that shows one second after the bubble, lined up with its target:
// it takes the target's local vertical position of that moment and keeps it.
class ArrowLocationTutorial : public engine::Component {
public:
    static constexpr float kDelaySeconds = 1.0f;

    // Set by the scene: a marker beside the pointer (same parent) whose height it takes.
    engine::Handle<engine::SceneObject> arrowObj;

protected:
    void Start() override;

private:
    engine::Routine LineUp();
};

// Makes a pointer pulse while it shows: from full size to 0.8 and back, about 500 s long.
// Each showing starts one pulse from full size; hiding it ends the pulse.
class ArrowLocation : public engine::Component {
public:
    static constexpr float kPulseScale = 0.8f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr int kPulseLoops = 999;

    bool pulsing() const { return m_pulse.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle m_pulse;
};

}  // namespace game
