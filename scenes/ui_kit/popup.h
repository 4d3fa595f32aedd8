#pragma once
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/vec2.h"
#include "scenes/ui_kit/labelled_button.h"

namespace scenes::ui_kit {

enum class PopupStart { Hidden, Shown };

// A window over a dimmed screen with a title, a close button that hides it, and a "Body"
// column for its contents. The dim backdrop swallows clicks so the screen below stays still.
struct Popup {
    engine::SceneObject& object;
    engine::SceneObject& window;
    engine::SceneObject& body;
    engine::Text& title;
    LabelledButton close;
};

Popup MakePopup(engine::SceneObject& parent, std::string name, std::string title, engine::Vec2 windowSize,
                PopupStart start = PopupStart::Hidden);

}  // namespace scenes::ui_kit
