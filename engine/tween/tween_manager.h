#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/color.h"
#include "engine/ui/vec2.h"

namespace engine {

class SceneObject;

// Runs every tween once a frame on game time. A tween advances from the frame it is created
// in (its delay too); one created during the tween step itself starts with the next frame.
// Tweens of an object keep running while it is hidden and die, without their completion
// callback, once it is destroyed. The default ease is OutQuad.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Tick(float dt);
    size_t activeCount() const;

    // RectTransform anchoredPosition, scale and rotation (degrees, no wrapping: 350 to 370 passes 360).
    // The start value is read when the tween starts, after its delay. An object without a
    // RectTransform gets a tween that only keeps time, with a warning.
    TweenHandle Move(SceneObject& object, Vec2 target, float duration);
    TweenHandle MoveX(SceneObject& object, float x, float duration);
    TweenHandle MoveY(SceneObject& object, float y, float duration);
    TweenHandle Scale(SceneObject& object, Vec2 target, float duration);
    TweenHandle Scale(SceneObject& object, float target, float duration);
    TweenHandle RotateZ(SceneObject& object, float degrees, float duration);
    // The CanvasGroup's alpha when the object has one, else the alpha of its Image and Text colours.
    TweenHandle Fade(SceneObject& object, float alpha, float duration);
    // The Image's colour, else the Text's.
    TweenHandle Tint(SceneObject& object, Color target, float duration);
    // Calls the setter with the eased value every frame; tie it to an object with SetTarget.
    TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
    // Calls back once after the delay.
    TweenHandle DelayedCall(float delay, std::function<void()> callback);

    void KillTweensOf(const SceneObject& object);
    void KillAll();
    size_t CountOf(const SceneObject& object) const;

    // The live tween with this id, or null (TweenHandle's lookup).
    Tween* Find(uint64_t id);
    void Complete(uint64_t id);

private:
    TweenHandle Add(SceneObject* target, float duration, Tween::Driver driver);

    std::vector<std::unique_ptr<Tween>> m_tweens;
    uint64_t m_nextId = 1;
    bool m_ticking = false;
};

}  // namespace engine
