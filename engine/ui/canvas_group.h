#pragma once
#include "engine/core/component.h"

namespace engine {

class SceneObject;

// Opacity and input for a whole subtree: alpha multiplies down the tree; a group that is not
// interactable makes the buttons below it unclickable (they still catch clicks); a group that
// does not block raycasts lets clicks pass through everything below it.
class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

    // The product of the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const SceneObject& object);
    // False when an enabled group on the object or an ancestor is not interactable.
    static bool AllowsInteraction(const SceneObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace engine
