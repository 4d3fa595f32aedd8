#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

class MainGeneratorScript;
class MoneyManager;

// The world's timers on the scene object "TimeManager": the ad profit boost (rewarded videos
// add time to a countdown that raises every card's profit, within a daily limit of videos),
// the gold boost bought with diamonds, the offline earnings of the managed cards when the
// world starts or the app comes back, and the world's leaving stamp when its scene goes.
class TimeManager : public engine::Component, public engine::UpdatesEachFrame {
public:
    engine::Handle<MoneyManager> MoneyManagerObj;

    bool adMultiplierStatus = false;     // the boost runs
    float adTimerHolder = 0.0f;          // seconds left of the boost
    float adMultiplierTimer = 14400.0f;  // seconds each boost video adds
    int32_t adMultiplierLimit = 6;       // boost videos left today
    double permanentAdMultiplier = 2.0;  // what a running boost adds to the cards' factor
    double BoostGoldMultiplier = 0.0;    // the gold boost: every purchased addition

    std::vector<engine::Handle<engine::Text>> multiplierText;
    engine::Handle<engine::Text> onGameTextTimer;
    engine::Handle<engine::Text> onGameTextTimerPort;
    engine::Handle<engine::Text> onPopupTextTimer;
    engine::Handle<engine::Text> onPopupTextTimerPort;
    engine::Handle<engine::Text> onPopupAdRemaining;
    engine::Handle<engine::Text> onPopupAdRemainingPort;
    engine::Handle<engine::Text> onPopupMessage;
    engine::Handle<engine::Text> onPopupMessagePort;
    engine::Handle<engine::SceneObject> watchbtn;
    engine::Handle<engine::SceneObject> watchbtnPort;
    engine::Handle<engine::SceneObject> continueBtn;
    engine::Handle<engine::SceneObject> continueBtnPort;

    // Offline earnings.
    engine::Handle<MainGeneratorScript> mainGen;  // the world's catalogue; looked up again on "Generators" by each run
    std::vector<std::string> nameGenerators;      // its generator codes
    double numOfflineErn = 0.0;                   // the summed per-card rates of the last run
    double offlineSeconds = 5.0;                  // seconds away per unit of offline pay
    // The rate prompt's turn when "MainScene" offers nothing; set once the prompt exists.
    std::function<void()> OnCheckIfHasRateReview;

    // Bus handlers.
    void OnStartAdMultiplierTime();  // a boost video was watched to the end
    void OnUseAdsLimit();            // a boost video starts: it counts toward today's limit
    void OnWatchingAds();            // a video takes the app to the background and back
    void OnBoostWithGold(double value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    const std::string& World() const;
    std::string Key(const char* prefix) const;
    void SetupBoost();
    void SetupDailyLimit();
    void SetupTimeLeft();
    void LimitUpdate();
    void ShowButtons(bool videosLeft);
    void RefreshLabels();
    void SetCountdownTexts(const std::string& main, const std::string& popup);
    void SendFactor(double factor, float delay);
    double RunningFactor() const { return BoostGoldMultiplier + permanentAdMultiplier; }
    // The boost's time left goes with its own stamp, so a later setup measures from the moment
    // it was written, whether the world was left by travel, background or quit.
    void SaveTimeLeft();
    void WriteLeavingStamp();
    // The world's offline earnings for the time away; they join the world start and every
    // handled return from the background.
    void StartOfflineEarnings();
    engine::Routine OfflineRewards();
    // Sum of a tenth of each managed, unlocked card's profit per cycle.
    double ManagedRate();

    bool m_adplier = true;       // in the foreground since the app last left
    bool m_watchingAds = false;  // the next return from the background is a video ending
    double m_rewardGet = 0.0;    // the reward of the last run
};

}  // namespace game
