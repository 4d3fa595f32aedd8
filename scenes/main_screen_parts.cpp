/*
 * Small shared pieces for the main screen's builders: listeners that reach the controller through
 * a handle, and helpers that place objects and make windows and fitted text.
 */
#include "scenes/main_screen_parts.h"

#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes::main_screen {

namespace kit = ui_kit;
using engine::Vec2;

std::function<void()> Call(GameManagerHandle manager, std::function<void(game::GameManager&)> action) {
    // The handle is resolved at each call, so a listener that outlives the controller does nothing
    // instead of using a dead object.
    return [manager, action = std::move(action)] {
        if (game::GameManager* m = manager.Get()) action(*m);
    };
}

std::function<void()> ShowScreen(GameManagerHandle manager, int32_t number) {
    return Call(manager, [number](game::GameManager& m) { m.OnShowScreen(number); });
}

engine::SceneObject& Placed(engine::SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    kit::RectOf(object).Place(anchor, position, size);
    return object;
}

kit::Popup MakeWindow(engine::SceneObject& panel, const std::string& name, const std::string& title, Vec2 size,
                      std::function<void()> onClose) {
    kit::Popup window = kit::MakePopup(panel, name, title, size, kit::PopupStart::Shown);
    // The popup's own close listeners are dropped, leaving onClose as the one action of the
    // button.
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(std::move(onClose));
    return window;
}

engine::Text& BodyText(engine::SceneObject& body, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& label = kit::MakeText(body, name, text, size, font);
    label.SetBestFit(true);
    return label;
}

}  // namespace scenes::main_screen
