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

// In each event scene: shows the event's time left in the scene's timer labels and, when the
// event clock reports that this scene's event has ended, the end popup, whose button leads home.
// It records the end and the one-time end reward of that occurrence under "Raverid", which the
// home world pays out.
class EventGameOverChecker : public engine::Component, public engine::UpdatesEachFrame {
public:
    struct PopupCopy {
        engine::Handle<engine::SceneObject> panel;
        engine::Handle<engine::Text> message;
        engine::Handle<engine::Text> buttonLabel;
    };

    std::vector<PopupCopy> GameOverPopup;
    std::vector<engine::Handle<engine::Text>> EventTimer;

    static constexpr double kPackReward = 20000000.0;
    static constexpr double kCounterReward = 10000000.0;

    // The end popup's button.
    void OnCloseGameOverScreen();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    const TimeOnlineManagerEvent* Clock() const;
    void OnEventGameOver(const std::string& code);
    void ShowPopup(const std::string& code, const TimeOnlineManagerEvent& clock);
    // Records the occurrence's reward once; later reports pay nothing.
    void PayEndReward(const std::string& code, bool packBought);
};

}  // namespace game
