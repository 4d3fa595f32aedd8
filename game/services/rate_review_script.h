#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class GeneratorScript;
class MoneyManager;

// The rate prompt, on "RateReviewHandler" of "MainScene": after a stretch of managed play it
// asks the player to rate the game in the store, promising hours of managed income. "Yes"
// opens the store page and pays on the return to the game, and the question is never asked
// again; "Later" puts it off by a day. The main screen calls OnCheckIfHasRateReview where a
// popup may show; from then on a prompt that falls due shows, never over the open spin wheel.
class RateReviewScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    struct RatePopup {
        engine::Handle<engine::SceneObject> popup;
        engine::Handle<engine::Text> message;     // "Message"
        engine::Handle<engine::Button> yes;       // "YesBtn"
        engine::Handle<engine::Button> no;        // "NoBtn"
        engine::Handle<engine::Text> rewardText;  // "RewardText"
    };
    struct ThanksPopup {
        engine::Handle<engine::SceneObject> popup;
        engine::Handle<engine::Text> message;  // "Message"
        engine::Handle<engine::Button> yes;    // "YesBtn"
    };

    static constexpr const char* kPromptMessage = "Help us by rating the game.\n<color=#00D5FFFF>(we have a gift as thanks)";
    static constexpr float kPostpone = 86400.0f;

    std::vector<engine::Handle<GeneratorScript>> generatorsObj;
    std::vector<RatePopup> rateReviewObj;
    std::vector<ThanksPopup> rateReviewObjReward;
    engine::Handle<MoneyManager> moneyManager;
    // The scene's value is the first waiting time.
    float timeShowup = 3600.0f;
    float timeShowupTemp = 0.0f;
    bool OnStartTime = false;
    bool hasRateReview = false;
    bool clearToShow = false;
    bool tapRateBtn = false;
    std::string GplayRateMeLink;
    // The spin wheel, where the scene has one: whether its popup is open, and its offer of a new
    // spin once the multiplier has run out.
    std::function<bool()> spinPopupOpen;
    std::function<void()> OnCheckforSpinAgain;

    // Where the main scene may show a popup: shows a due prompt, else offers a new spin.
    void OnCheckIfHasRateReview();
    void OnShowPopup();
    void OnCloseRatePopup();
    // 0 "Yes", 1 "Later"; any other value does nothing.
    void OnUpdateMessage(int32_t numbtn);
    void OpenReward();
    void OnCloseReward();
    // Takes the time away off the saved waiting time.
    void OnCalculateTime();
    void OnSetTime(int32_t numSet);
    // Tutorial step 3 is done and an owned card has a manager.
    bool checkifhasManagerRunning() const;
    // `numHours` hours of the owned managed cards' income at their current rates.
    double OnTimeWarpHours(int32_t numHours) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool WheelOpen() const { return spinPopupOpen && spinPopupOpen(); }
    void SpinAgain();
    bool StepsDone(std::initializer_list<size_t> steps) const;
    void SaveStamp();
    void Leave();
    int32_t PromisedHours() const;
    void Report(const char* parameter);
};

}  // namespace game
