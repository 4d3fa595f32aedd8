/*
 * Controls when a tutorial pointer appears and how a pointer pulses. ArrowLocationTutorial hides
 * its image at start; LineUp then waits, reads the target's height, moves there and shows the
 * image once the move completes. ArrowLocation starts a looping scale tween when enabled and ends
 * it when disabled, with m_pulse as the link.
 */
#include "game/shell/arrow_location.h"

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

void ArrowLocationTutorial::Start() {
    // Invisible but in place until it has lined up.
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetEnabled(false);
    StartRoutine(LineUp());
}

engine::Routine ArrowLocationTutorial::LineUp() {
    co_await engine::WaitSeconds(kDelaySeconds);
    const engine::SceneObject* target = arrowObj.Get();
    const auto* targetRect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    if (!targetRect) {
        engine::Log::Warning("pointer '" + gameObject().Path() + "' has no target to line up with");
        if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetEnabled(true);
        co_return;
    }
    const float y = targetRect->anchoredPosition().y;
    // The callback holds a handle because the object may be gone when the tween completes; Get
    // then gives null and nothing is shown.
    const auto self = gameObject().GetHandle();
    GetTweens().MoveY(gameObject(), y, 0.0f).OnComplete([self] {
        engine::SceneObject* pointer = self.Get();
        if (auto* image = pointer ? pointer->GetComponent<engine::Image>() : nullptr) image->SetEnabled(true);
    });
}

void ArrowLocation::OnEnable() {
    // A pulse killed halfway can leave the scale between 0.8 and 1, so it is put back before the
    // next one starts.
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->SetLocalScale({1.0f, 1.0f});
    m_pulse = GetTweens()
                  .Scale(gameObject(), kPulseScale, kPulseSeconds)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(kPulseLoops, engine::LoopType::Yoyo);
}

void ArrowLocation::OnDisable() { m_pulse.Kill(); }

}  // namespace game
