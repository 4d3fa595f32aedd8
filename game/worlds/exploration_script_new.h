#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/exploration_clock.h"
#include "game/worlds/exploration_clock.h"

namespace game {

class GeneratorScript;
class MoneyManager;

// "Viru Zarurudevu" on "Exploration": one timed mission at a time, global to the install. The
// player picks a mission from the list (the rare one only on Wednesdays and Sundays), it counts
// down in real time (also while the game is closed or another world is shown), rewarded videos
// cut it by two hours, and once it ends the player collects diamonds, a timed profit multiplier
// and a time warp through three reward screens. Every change is made in every copy of the screen.
class ExplorationScriptNew : public engine::Component, public engine::UpdatesEachFrame, public ExplorationClock {
public:
    // What the reminders read.
    bool MissionRuns() const override { return OnStartTime; }
    float MissionSecondsLeft() const override { return timeShowup; }
    static constexpr float kBoostCut = 7200.0f;
    static constexpr const char* kKinds[] = {"Rare", "Common0", "Common1", "Common2"};

    // Set by the scene: durations (seconds), the boost's cooldown and the reward tables.
    float RareTimeExplore = 0.0f;
    std::vector<float> CommontimeExplore;
    float timeBoost = 3600.0f;
    double RareChipsReward = 0.0;
    double RareMultiplierReward = 0.0;
    int32_t RareTimeWarpReward = 0;  // days
    float RareTimeMultiplierReward = 0.0f;
    std::vector<double> CommonChipsReward;
    std::vector<double> CommonMultiplierReward;
    std::vector<int32_t> CommonTimeWarpReward;  // hours
    std::vector<float> CommonTimeMultiplierReward;
    // The screen copies, the message popups, the reward screens and the entry buttons; the
    // reward sprites (0 diamonds, 1 multiplier, 2 time warp); the world's cards.
    std::vector<engine::Handle<engine::SceneObject>> explorationPanel;
    std::vector<engine::Handle<engine::SceneObject>> explorationBoostWarning;
    std::vector<engine::Handle<engine::SceneObject>> RewardPpopup;
    std::vector<engine::Handle<engine::SceneObject>> btnMultiplier;
    std::vector<std::string> IconReward;
    std::vector<engine::Handle<GeneratorScript>> generatorsObj;

    // State; OnStartTime and timeShowup are read by the reminders.
    std::string stringActiveExploration;
    bool OnStartTime = false;
    float timeShowup = 0.0f;
    float timeShowupTemp = 0.0f;
    bool OnCompleteExploration = false;
    bool isEndExploration = false;
    bool OnCanBoostExploration = false;
    float timeBoostTemp = 0.0f;
    bool OnSetupUI = false;
    bool OnActiveScreen = false;
    std::string dayToday;
    // The reward: rolled at the end, kept until the collect.
    double chipsReward = 0.0;
    double MultiplierReward = 0.0;
    double TimeWarpReward = 0.0;
    float TimeMultiplierReward = 0.0f;
    std::array<std::string, 3> RewardString;
    int32_t numReward = 0;
    std::string TempRewardMission;

    // Buttons.
    void OnShowExplorationPopup();
    void OnCloseExplorationPopup();
    void OnSelectExploration();
    void OnStartRareExploration();
    void OnStartCommonExploration(int32_t k);
    // Boost while a mission runs; collect once it ended.
    void OnCollectExploration();
    void OnCloseBoostWarning();
    void OnStartCollecRewards();
    void OnTimeWarp(int32_t days);
    void OnTimeWarpHours(int32_t hours);
    void OnSetPopupTimeWarp(const std::string& message);

    // Bus handlers.
    void OnDoneWatchingBoost();
    void OnShowExplorationBtn();
    void OnAdUpdate();

    bool RareDay() const { return dayToday == "Wednesday" || dayToday == "Sunday"; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Item {
        engine::Handle<engine::SceneObject> icon;
        engine::Handle<engine::Image> iconImage;
        engine::Handle<engine::Text> text, amount;
    };
    struct Card {
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::Image> header;
        engine::Handle<engine::Text> title, duration;
        std::vector<Item> items;
        engine::Handle<engine::Button> start;
        engine::Handle<engine::Text> startLabel;
    };
    struct Panel {
        engine::Handle<engine::SceneObject> root, intro, mission, list;
        engine::Handle<engine::Button> exit, introStart;
        engine::Handle<engine::Image> header, itemIcon;
        engine::Handle<engine::Text> title, countdown, boostTime, buttonLabel;
        std::vector<Item> items;
        engine::Handle<engine::Button> button;
        std::vector<Card> cards;
    };
    struct Warning {
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::Text> title, message, okLabel;
        engine::Handle<engine::Button> ok;
    };
    struct RewardScreen {
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::Button> bg;
        engine::Handle<engine::Image> icon;
        engine::Handle<engine::Text> iconText, footer;
    };

    void ResolveParts();
    void WireButtons();
    void PrepareList();
    void ShowMissionView();
    void SetItems(std::vector<Item>& items, bool sprites);
    void StartMission(const std::string& kind, float seconds, const std::string& tapReport);
    void RefreshMissionButton();
    void CatchUp();
    exploration::MissionState Mission();
    void StoreLeaving();
    void EndMission();
    void Roll();
    void PayPendingWarp();
    void ShowWarning(const std::string& title, const std::string& message, const std::string& button);
    void SetCooldownTexts(const std::string& text);
    void ShowEntryButtons(bool shown);
    void HideRareCards();
    void ShowPanels(bool shown);
    void SendReport(const std::string& event, const std::string& parameter);
    void SendTap(const std::string& tap);
    bool AdsAvailable() const;
    bool Running() const { return OnStartTime; }

    std::vector<Panel> m_panels;
    std::vector<Warning> m_warnings;
    std::vector<RewardScreen> m_rewards;
    bool m_wired = false;
    long m_shownSecond = -1;
    long m_shownCooldown = -1;
};

}  // namespace game
