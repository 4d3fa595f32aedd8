#pragma once
#include <array>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace scenes {

// One event's button in the Empire popup's events tab: a card with the event's icon and name,
// a label (state and countdown), an enter button and a locked cover with its text.
struct EventButtonParts {
    engine::SceneObject& object;
    engine::SceneObject& enter;
    engine::Button& enterButton;
    engine::SceneObject& locked;
    engine::Text& lockedText;
    engine::Text& label;
};

// The five events' buttons, in the schedule's order, filling an events panel: a row in
// landscape, a column in portrait. Every button starts closed.
std::array<EventButtonParts, 5> BuildEventButtons(engine::SceneObject& panel, bool portrait);

}  // namespace scenes
