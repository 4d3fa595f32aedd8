#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace game {

class SpinnerDG;

// The reward side of the spin wheel, on "SpinHandler" beside the wheel (SpinnerDG): labels the
// segments from the prize table, grants the segment a spin stops on and keeps the wheel's timed
// profit multiplier, which every card of the world adds while it runs. The countdown is saved
// per scene whenever the world is left or the app goes away, and caught up on the way back.
// Each wheel popup copy holds "ExitBtn", the wheel at child 6, the prize popup at child 7
// ("okaybtn", "RewardIcon", "RewardText") and "DefaultPanel/Time-x/Time" and ".../Multiplier".
class SpinHandler : public engine::Component, public engine::UpdatesEachFrame {
public:
    std::vector<engine::Handle<engine::SceneObject>> SpinWheelPanel;
    // The wheel of each copy; child j is segment j, with 0 a time-warp text, 1 a multiplier
    // text, 2 a diamond text and 3 an icon.
    std::vector<engine::Handle<engine::SceneObject>> wheelObj;
    // The main screen's buttons that open the wheel, each with a text inside.
    std::vector<engine::Handle<engine::SceneObject>> freespinBtn;
    // The notice that the multiplier has run out.
    std::vector<engine::Handle<engine::SceneObject>> spinAgainPopup;
    // By segment number: "Multiplier", "Chips", "TimeWarp" or "Cash"; the amount (multiplier,
    // diamonds or hours) and, for multipliers, the seconds it lasts.
    std::vector<std::string> Rewards;
    std::vector<double> giveRewards;
    std::vector<float> givetimeEvent;
    // Sprites: 0 multipliers, 1 diamonds, 2 time warps.
    std::vector<std::string> rewardIcons;

    double TotalMultiplier = 0.0;  // 0: none; the cards add it as it stands
    float timeEventHolder = 0.0f;  // seconds left of the multiplier
    bool startSpinner = false;     // the countdown runs
    bool activePopup = false;      // the wheel popup is open

    void OnShowSpinner();
    void OnCloseSpinner();
    void OnGreatButton();
    void OnCheckforSpinAgain();
    void OnClosePopupSpinAgain();
    void UpdateTime();
    void OnUpdateTotalMultiplier();
    void OnUpdateMultiplierText();
    engine::Routine CalculateTime();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::string SceneName() const;
    std::string MultiplierKey() const;
    std::string TimeKey() const;
    SpinnerDG* Wheel() const;
    void OnSpinnerGiveReward(int32_t segment);
    void OnStartSpinBtn();
    void OnWatchAndSpinAddTime();
    void LabelSegments();
    void ShowPanels(bool wheelView);
    void ShowPrize(const std::string& icon, const std::string& text);
    void WriteCountdown();
    void SaveTimeLeft();
    void Report(const std::string& parameter);

    bool hasDoneToturial = false;
    std::string m_shownCountdown;  // what the labels read, so a frame rewrites them only on a change
};

}  // namespace game
