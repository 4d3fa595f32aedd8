/*
 * Forwards calls to a tween by looking its id up in the manager on each call, so no Tween pointer
 * is kept between calls. With an empty handle or a dead tween nothing happens, and the setters
 * still return a copy for chaining.
 */
#include "engine/tween/tween_handle.h"

#include "engine/tween/tween_manager.h"

namespace engine {

Tween* TweenHandle::Get() const { return m_manager ? m_manager->Find(m_id) : nullptr; }

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (Tween* t = Get()) t->SetDelay(seconds);
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (Tween* t = Get()) t->SetEase(ease);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (Tween* t = Get()) t->SetLoops(count, type);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (Tween* t = Get()) t->SetOnComplete(std::move(callback));
    return *this;
}

TweenHandle TweenHandle::SetTarget(SceneObject& target) const {
    if (Tween* t = Get()) t->SetTarget(target);
    return *this;
}

void TweenHandle::Kill() const {
    // Only marks the tween; the manager drops it at the end of a Tick.
    if (Tween* t = Get()) t->MarkDead();
}

void TweenHandle::Complete() const {
    if (m_manager) m_manager->Complete(m_id);
}

bool TweenHandle::IsActive() const { return Get() != nullptr; }

}  // namespace engine
