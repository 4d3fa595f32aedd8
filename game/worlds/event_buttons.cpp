/*
 * Shows the state of each event's entry in the events tab by switching elements and writing texts
 * in every copy of that entry. Access by key goes through one lookup, so an unknown key changes
 * nothing. SetStatus picks the locked or the enter element, and WriteCountdowns then replaces the
 * label while an event is starting or ending.
 */
#include "game/worlds/event_buttons.h"

#include "game/common/event_list.h"
#include "game/common/ui_handles.h"
#include "game/worlds/time_online_manager_event.h"

namespace game {

std::vector<EventButtonCopy>* EventButtons::Of(std::string_view key) {
    const std::optional<int> index = events::IndexOfKey(key);
    return index ? &byEvent[static_cast<size_t>(*index)] : nullptr;
}

// Leaves root alone, so an entry hidden by Hide or ComingSoon stays hidden after this call.
void EventButtons::SetStatus(bool locked, bool launch, std::string_view key) {
    std::vector<EventButtonCopy>* copies = Of(key);
    if (!copies) return;
    for (EventButtonCopy& copy : *copies) {
        SetActive(copy.enter, launch);
        SetActive(copy.locked, locked);
        if (locked) {
            SetText(copy.label, "Event is \nClosed");
            SetText(copy.lockedText, "OPEN SOON");
        }
    }
}

void EventButtons::ComingSoon(std::string_view key, bool isStarted) {
    if (std::vector<EventButtonCopy>* copies = Of(key)) {
        for (EventButtonCopy& copy : *copies) SetActive(copy.root, isStarted);
    }
    SetStatus(true, false, key);
}

void EventButtons::WriteCountdowns(const TimeOnlineManagerEvent& clock) {
    for (int i = 0; i < clock.EventCount(); ++i) {
        const bool starting = clock.IsStarting(i);
        // An event in neither phase keeps the label it has, such as the closed text from
        // SetStatus.
        if (!starting && !clock.IsEnding(i)) continue;
        std::vector<EventButtonCopy>* copies = Of(clock.KeyAt(i));
        if (!copies) continue;
        const std::string text = std::string(starting ? "Starts in" : "Ends in") + "\n" + clock.TimerText(i);
        for (EventButtonCopy& copy : *copies) SetText(copy.label, text);
    }
}

void EventButtons::Hide(size_t index) {
    if (index >= byEvent.size()) return;
    for (EventButtonCopy& copy : byEvent[index]) SetActive(copy.root, false);
}

}  // namespace game
