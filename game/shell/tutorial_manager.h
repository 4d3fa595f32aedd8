#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

class FirebaseDataBaseScript;

// The first-run tutorial of "MainScene": fourteen steps (0 to 13), each a speech bubble in a
// landscape and a portrait copy that other features show and close over the bus. At most one
// bubble shows; a done step never shows again; the done-flags are saved as "TotalTutorial" and
// read by other features through `tutorialStats`. Step 11 is a short talk in three stages. It
// also keeps a set of main-screen buttons hidden until the tutorial reaches the spin wheel.
// Outside "MainScene" it ignores every show and close, and still hides and reveals the buttons.
//
// The restore question (local progress or the cloud copy) belongs here too. It settles itself
// when the signed-in player's cloud node holds no record; a player whose node holds a record
// this run staged is shown the popup, with this device's and the cloud's diamonds, cash and
// date side by side, and settles it by a card's "okaybtn".
class TutorialManager : public engine::Component {
public:
    static constexpr size_t kSteps = 14;
    static constexpr int32_t kTalkStep = 11;

    // Set by the scene; per-step arrays are indexed by step.
    engine::Handle<engine::SceneObject> tutorialPanel, tutorialPanelPort;
    std::vector<engine::Handle<engine::SceneObject>> tutorialObj, tutorialObjPort;
    std::vector<engine::Handle<engine::Text>> textLandScape, textPortrait;
    std::vector<std::string> tutorialTextMessage;
    std::vector<std::string> tutorialName;
    // Tap blockers: entry 0 shows with step 1, entry 1 with step 2.
    std::vector<engine::Handle<engine::SceneObject>> forcenotTap;
    std::vector<engine::Handle<engine::SceneObject>> hidebuttons;
    // The restore popup's copies. In each: child 1 the body, whose children 1 and 2 are the
    // local and the cloud card; in a card, children 3, 4, 5 the diamonds, cash and date texts
    // and the choice button "okaybtn".
    std::vector<engine::Handle<engine::SceneObject>> RestorGameSavePop;
    // The done-flags; the scene's value is the default of a first start.
    std::vector<bool> tutorialStats = std::vector<bool>(kSteps, false);

    // Bus handlers.
    void OnShowTutorial(int32_t step);
    void OnCloseTutorial(int32_t step);
    void OnCloseTutorialTemp();
    void OnUpdateTextTutorial(int32_t stage);
    void OnCloseSkipSideTutorial();

    // Buttons.
    void OnTutorialShowEvent(int32_t num);
    // The tap on a bubble's character: closes its step (10 also marks 11; 5 and 6 show the next).
    void OnCloseTutorialUsingChar(int32_t num);
    // The skip buttons of steps 10 and 11; other numbers do nothing.
    void OnCloseTutoriaSkip(int32_t num);
    void OnShowHiddenButtons();

    // The restore question, on "OnShowRestorDataPopup".
    void OnShowRestorDataPopup();
    // Keeps this device's progress: settles the question and uploads it.
    void OnUseLocalData();
    // Takes the cloud copy: the restore settles the question and restarts the game.
    void OnUseCloudData();
    // Sends "OnCheckEventCall" in "MainScene" once the question is settled.
    void OnShowEvent();

    bool tutorialShowing() const { return m_tutorialShowing; }
    bool StepDone(int32_t step) const;

    // The talk's texts, as the player reads them.
    static constexpr const char* kTalkSpinAgain =
        "You can spin again to get higher profit boost or you can add 4 hours more to increase your timer!";
    static constexpr const char* kTalkPerfect = "Perfect!";
    static constexpr const char* kTalkClosing =
        "I'll notify you when it runs out, so we can start it up again! Or you can watch more ads and continue getting "
        "boost for another 4 hours!";

protected:
    void Start() override;

private:
    bool InMainScene() const;
    // A step of the bubbles' table, else a log line naming `what`.
    bool KnownStep(int32_t step, const char* what) const;
    void HideBubbles();
    void SetTalk(const char* text);
    void SetTalkChildren(size_t child, bool shown);
    // The local answer's steps after its report: close, save (uploads once settled), settle, events.
    void KeepLocalProgress();
    void ShowRestorePopup(const FirebaseDataBaseScript& cloud);
    void CloseRestorePopup();

    bool m_tutorialShowing = false;
};

}  // namespace game
