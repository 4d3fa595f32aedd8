/*
 * Holds an on/off value and mirrors it in the active state of its graphic.
 */
#include "engine/ui/toggle.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Toggle::SetIsOn(bool isOn, ToggleNotify notify) {
    if (isOn == m_isOn) return;
    m_isOn = isOn;
    // Done before the listeners run, so they find the graphic already matching the new value.
    SyncGraphic();
    if (notify == ToggleNotify::Send) m_onValueChanged.Invoke(m_isOn);
}

bool Toggle::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(gameObject()); }

bool Toggle::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    SetIsOn(!m_isOn, ToggleNotify::Send);
    return true;
}

void Toggle::SetGraphic(SceneObject& graphic) {
    m_graphic = graphic.GetHandle();
    SyncGraphic();
}

void Toggle::SyncGraphic() {
    // Does nothing while no graphic is set.
    if (SceneObject* g = m_graphic.Get()) g->SetActive(m_isOn);
}

}  // namespace engine
