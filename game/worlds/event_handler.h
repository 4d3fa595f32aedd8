#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/worlds/event_buttons.h"

namespace game {

class TimeOnlineManagerEvent;

// The other events' buttons inside an event scene: each shows its event closed, starting or
// running with its countdown, and a running one can be entered. The scene's own event is hidden.
class EventHandler : public engine::Component, public engine::UpdatesEachFrame {
public:
    // The events tab's entries, per event in schedule order (Japan to China Town), one copy per
    // orientation.
    EventButtons screenEventBtn;
    // The scene of the last event entered from here.
    std::string NameEvenScene;

    // An enter element: enters that event's scene and records the entry under its occurrence.
    void OnGoToEventScene(const std::string& eventKey);
    void OnSetupEventBtns();
    void OnSetbuttonStatus(bool status_Locked, bool status_Launch, const std::string& nameEvent);
    void OnEventCominigSoon(const std::string& nameEvent, bool isStarted);
    void OnCheckEvent();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    const TimeOnlineManagerEvent* Clock() const;
};

}  // namespace game
