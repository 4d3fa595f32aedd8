#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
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

// The older "Quenlix" exploration screen on "Exploration": one rare and one common mission with
// fixed rewards paid in one step at the collect. It keeps the same mission keys, countdown,
// catch-up and storing as the current screen, so a mission started on either shows on both.
// Opening the screen turns the main camera to perspective, closing it back to orthographic.
class ExplorationScript : public engine::Component, public engine::UpdatesEachFrame, public ExplorationClock {
public:
    static constexpr float kBoostCut = 7200.0f;
    static constexpr const char* kKinds[] = {"Rare", "Common"};
    // A common mission lasts one of these, drawn anew every time the list is prepared.
    static constexpr std::array<float, 3> kCommonSeconds{21600.0f, 28800.0f, 32400.0f};

    // Set by the scene; entry 0 the rare mission, 1 the common one.
    std::array<float, 2> timeExplorSet1{};  // durations; entry 1 is drawn over
    std::array<double, 2> chipSet_1{};      // diamonds
    std::array<double, 2> moneySet_1{};     // time warp, days
    std::array<double, 2> MultiplierSet1{};
    std::array<float, 2> timeMultiplierSet1{};                            // seconds
    std::vector<std::string> RareNameReward_Set1, CommonNameReward_Set1;  // a label per reward item
    float timeBoost = 3600.0f;
    engine::Handle<engine::Camera> MainCamera;
    std::vector<engine::Handle<engine::SceneObject>> explorationPanel;
    std::vector<engine::Handle<engine::SceneObject>> explorationBoostWarning;
    std::vector<engine::Handle<engine::SceneObject>> btnMultiplier;
    std::vector<engine::Handle<GeneratorScript>> generatorsObj;

    // State.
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

    // Buttons.
    void OnShowExplorationPopup();
    void OnCloseExplorationPopup();
    void OnSelectExploration();
    void OnStartRareExploration();
    void OnStartCommonExploration();
    // Boost while a mission runs; collect once it ended.
    void OnCollectExploration();
    void OnCloseBoostWarning();
    void OnTimeWarp(int32_t days);

    // Bus handlers.
    void OnDoneWatchingBoost();
    void OnShowExplorationBtn();

    bool RareDay() const { return dayToday == "Wednesday" || dayToday == "Sunday"; }
    // What the reminders read.
    bool MissionRuns() const override { return OnStartTime; }
    float MissionSecondsLeft() const override { return timeShowup; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Card {
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::Image> header;
        engine::Handle<engine::Text> title, duration, startLabel;
        std::vector<engine::Handle<engine::Text>> amounts;
        engine::Handle<engine::Button> start;
    };
    struct Panel {
        engine::Handle<engine::SceneObject> root, intro, mission, list;
        engine::Handle<engine::Button> exit, introStart, button;
        engine::Handle<engine::Image> header;
        engine::Handle<engine::Text> title, countdown, boostTime, buttonLabel;
        std::vector<engine::Handle<engine::Text>> amounts;
        std::array<Card, 2> cards;
    };
    struct Warning {
        engine::Handle<engine::SceneObject> root;
        engine::Handle<engine::Text> title, message, okLabel;
        engine::Handle<engine::Button> ok;
    };

    void ResolveParts();
    void WireButtons();
    void PrepareList();
    void ShowMissionView();
    void StartMission(size_t kind);
    void CatchUp();
    void StoreLeaving();
    void EndMission();
    void ShowWarning(const std::string& message, const std::string& button);
    void SetCooldownTexts(const std::string& text);
    void HideRareCards();
    void ShowPanels(bool shown);
    void SetCamera(bool orthographic);
    void Report(const std::string& text);
    exploration::MissionState Mission();
    // Entry 0 for "Rare", 1 for "Common", none for any other kind.
    std::optional<size_t> Entry() const;

    std::vector<Panel> m_panels;
    std::vector<Warning> m_warnings;
    bool m_wired = false;
    long m_shownSecond = -1;
    long m_shownCooldown = -1;
};

}  // namespace game
