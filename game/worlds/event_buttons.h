#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class TimeOnlineManagerEvent;

// One copy (one orientation) of one event's entry in the events tab: the enter element, the
// locked element with its text, and the label the countdown is written in.
struct EventButtonCopy {
    engine::Handle<engine::SceneObject> root;
    engine::Handle<engine::SceneObject> enter;
    engine::Handle<engine::Button> enterBtn;
    engine::Handle<engine::SceneObject> locked;
    engine::Handle<engine::Text> lockedText;
    engine::Handle<engine::Text> label;
};

// The events tab's entries of the five events, in schedule order, each with its copies. The main
// scene's welcome and the event scenes' handler drive them the same way.
struct EventButtons {
    std::array<std::vector<EventButtonCopy>, 5> byEvent;

    // The copies of an event key; null for a key that is none of the five.
    std::vector<EventButtonCopy>* Of(std::string_view key);

    // Enter shown exactly when `launch`, locked exactly when `locked`; a locked entry reads
    // "Event is \nClosed" with "OPEN SOON" on its locked element.
    void SetStatus(bool locked, bool launch, std::string_view key);
    // Shows or hides every copy of the key, then marks it locked.
    void ComingSoon(std::string_view key, bool isStarted);
    // "Starts in\n" or "Ends in\n" and the countdown on each starting or running event's copies.
    void WriteCountdowns(const TimeOnlineManagerEvent& clock);
    void Hide(size_t index);
};

}  // namespace game
