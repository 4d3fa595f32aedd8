/*
 * Decides when a click counts: the button must be active, enabled and set interactable, and no
 * enabled canvas group on its object or ancestors may forbid it; otherwise Click returns false
 * without running a listener.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine {

bool Button::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(gameObject()); }

bool Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    m_onClick.Invoke();
    return true;
}

Image* Button::targetGraphic() const {
    if (Image* set = m_targetGraphic.Get()) return set;
    return gameObject().GetComponent<Image>();
}

void Button::SetTargetGraphic(Image& image) { m_targetGraphic = image.GetHandle<Image>(); }

}  // namespace engine
