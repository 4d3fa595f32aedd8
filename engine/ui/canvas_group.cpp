/*
 * Opacity and input permission are worked out per call by walking from the object up through its
 * parents; disabled groups are ignored.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

// NaN fails the comparison and becomes 0, so the stored alpha stays within 0..1.
void CanvasGroup::SetAlpha(float alpha) { m_alpha = alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f; }

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    }
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable()) return false;
    }
    return true;
}

}  // namespace engine
