#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_event.h"

namespace engine {

class SceneObject;

enum class ToggleNotify { Send, Silent };

// An on/off switch. Its graphic (a check mark object) is shown while it is on.
class Toggle : public Component {
public:
    explicit Toggle(bool isOn = false) : m_isOn(isOn) {}

    bool isOn() const { return m_isOn; }
    // Listeners hear only real changes, and only with ToggleNotify::Send.
    void SetIsOn(bool isOn, ToggleNotify notify = ToggleNotify::Send);
    UiEvent<bool>& onValueChanged() { return m_onValueChanged; }

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool IsInteractable() const;
    // Flips the value under the same rules as Button::Click; says whether it did.
    bool Click();

    SceneObject* graphic() const { return m_graphic.Get(); }
    void SetGraphic(SceneObject& graphic);

protected:
    void Awake() override { SyncGraphic(); }

private:
    void SyncGraphic();

    UiEvent<bool> m_onValueChanged;
    Handle<SceneObject> m_graphic;
    bool m_isOn = false;
    bool m_interactable = true;
};

}  // namespace engine
