#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class TimeOnlineManagerEvent;

// The other events' buttons inside an event scene: each shows its event closed, starting or
// running with its countdown, and a running one can be entered. The scene's own event is hidden.
class EventHandler : public engine::Component, public engine::UpdatesEachFrame {
public:
    // One copy (per orientation) of one event's button.
    struct ButtonCopy {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<engine::SceneObject> enter;
        engine::Handle<engine::SceneObject> locked;
        engine::Handle<engine::Text> lockedText;
        engine::Handle<engine::Text> label;
    };

    std::vector<ButtonCopy> screenEventBtnJapan, screenEventBtnItaly, screenEventBtnElectionDebate, screenEventBtnRussia,
        screenEventBtnChinatown;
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
    // The copies of one event's button; null for a key that is none of the five.
    std::vector<ButtonCopy>* CopiesOf(std::string_view key);
};

}  // namespace game
