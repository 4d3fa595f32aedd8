#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/worlds/event_buttons.h"

namespace engine {
class Scene;
}
namespace game {
class BusinessManagerScriptNew;
}

namespace scenes {

// How an event shows in the screens, by schedule position.
struct EventFace {
    const char* name;
    const char* icon;  // an emoji sprite
};
extern const std::array<EventFace, 5> kEventFaces;

// The Empire popup's events tab as built into both copies of its events panel.
struct EventTab {
    game::EventButtons buttons;
    // The offline notice over each copy's entries, hidden when built.
    std::vector<engine::Handle<engine::SceneObject>> networkError;
    // Its close buttons, for the component that owns the notice.
    std::vector<engine::Handle<engine::Button>> networkErrorClose;
};

// Fills the events panel of both copies of the popup with one entry per event (icon, name, a
// label for the state or countdown, an enter button and a locked cover with its text) and the
// offline notice; `onEnter(key)` runs when an entry's enter button is pressed.
EventTab BuildEventTab(game::BusinessManagerScriptNew& rooms, std::function<void(const std::string& key)> onEnter);

// The main scene's welcome popup, side button and events tab with `EventWelcomeScript` on
// "BusinessManager"; after the Empire popup and the main screen.
void BuildEventWelcome(engine::Scene& scene, game::BusinessManagerScriptNew& rooms);

}  // namespace scenes
