#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/color.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Image;

// A clickable control. The app routes a click here through the hit test; tests and scripts call
// Click() directly, which follows the same rules.
class Button : public Component {
public:
    Button() = default;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;

    // A button that backs out of its popup or screen (a close, a "not now"): Escape presses
    // the topmost one a player could press (PressCancel).
    bool cancels() const { return m_cancels; }
    void SetCancels(bool cancels) { m_cancels = cancels; }

    UiEvent<>& onClick() { return m_onClick; }
    // Runs the listeners when the button is active, enabled and interactable; says whether it did.
    bool Click();

    // The image tinted by the button's state: the one set, else the image on the same object.
    Image* targetGraphic() const;
    void SetTargetGraphic(Image& image);
    Color normalColor() const { return m_normalColor; }
    void SetNormalColor(Color color) { m_normalColor = color; }
    Color disabledColor() const { return m_disabledColor; }
    void SetDisabledColor(Color color) { m_disabledColor = color; }
    // What the app multiplies the target graphic's colour by.
    Color CurrentTint() const { return IsInteractable() ? m_normalColor : m_disabledColor; }

private:
    UiEvent<> m_onClick;
    Handle<Image> m_targetGraphic;
    Color m_normalColor = Color::White();
    Color m_disabledColor = Color::FromBytes(200, 200, 200, 128);
    bool m_interactable = true;
    bool m_cancels = false;
};

}  // namespace engine
