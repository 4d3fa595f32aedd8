#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/core/updates_each_frame.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/worlds/event_buttons.h"

namespace game {

class TimeOnlineManagerEvent;

// The main scene's face of the timed events, on "BusinessManager" beside the Empire popup:
// greets the player once per event key, keeps a side button with the upcoming event's icon and
// countdown, shows each event's entry in the popup's events tab as closed, starting or running,
// puts a network notice in their place while offline, and enters an event's scene. Every fact
// comes from the event clock on "GameTimer"; every change is made in every copy.
class EventWelcomeScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    struct WelcomeCopy {
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::Text> message;
        engine::Handle<engine::Image> icon;
        engine::Handle<engine::Text> label;
    };
    struct SideButtonCopy {
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::Image> icon;
        engine::Handle<engine::Text> label;
    };

    // Set by the scene.
    std::vector<WelcomeCopy> WelcomeScreenEvent;
    std::vector<SideButtonCopy> eventBtn;
    std::vector<engine::Handle<engine::SceneObject>> networkError;
    // The events tab's entries (the five per-event button sets, in schedule order).
    EventButtons screenEventBtns;
    // Icons by event position: the welcome's and the side button's (emoji sprites).
    std::array<std::string, 5> eventIcon;
    std::array<std::string, 5> eventIconBtn;

    // The scene of the last event entered; used when the upcoming key is none of the five.
    std::string NameEvenScene = "JapanEvent";
    std::array<std::string, 5> EventMessage{
        "Youkosou! Welcome to Japan! Get ready to a Japanese-themed event full different Japanese businesses run by the well known "
        "gokudo.",
        "Welcome to the Billionaire's club! You can be a billionaire. You are a billionaire! Come join us. Let's spend those money!",
        "Welcome to the Graveyard! It is legal to scare someone. But this scare will only spike your income. That's not so scary at "
        "all! Let's go spook somebody!",
        "Welcome Comrade! Let's have a drink and discuss business.",
        "Ni hao! Welcome to China Town, where the night markets never close and every deal comes with a lucky red envelope.",
    };

    // Buttons.
    void OnTappedSideBtnEvent();
    // Enters the upcoming event.
    void OnGoToEventScene();
    // Enters the event of `key` (an entry's own enter element), saving that event's code.
    void OnGoToEventScene(const std::string& key);
    void OnGoEvent();
    void OnCloseEvent();
    void OnCloseEventBtn();
    void OnCloseNetWorkError();
    // Also called by the Empire popup when it closes.
    void OnOpenBtnEvent();
    void OnOpenEventPopup();

    // Bus handlers and steps.
    void OnSetupEventBtns();
    void OnSetbuttonStatus(bool status_Locked, bool status_Launch, const std::string& nameEvent);
    void OnEventCominigSoon(const std::string& nameEvent, bool isStarted);
    void OnCheckEvent();
    // "OnUpdateEventStatus": the buttons, and a check that came before the clock knew an event.
    void OnEventStatus();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    TimeOnlineManagerEvent* Clock() const;
    bool Online() const;
    void ShowSideButton(bool shown);
    void Enter(const std::string& scene, const std::string& code);
    // Pays into this world what the events' end rewards added to "Raverid" since the last payment.
    void PayEndRewards();

    // A check ran while the clock knew no event yet (the scene starts before the schedule
    // arrives); the next status update runs it.
    bool m_checkWaiting = false;
};

}  // namespace game
