/*
 * Checks the three-step exploration tutorial: which bubbles it shows, what it reports and which
 * steps it remembers as done. The tests drive it only through the two bus messages that show and
 * close a step, then read the scene, the bus and the saved list of flags. A step is marked done
 * when it closes, not when it is shown, and a done step is not shown again, even after a restart.
 */
#include "game/worlds/exploration_tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// "Exploration" with the tutorial, a bubble per step and orientation (child 0 its pointer,
// child 1 its text) and one overlay.
void BuildTutorialWorld(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("Exploration");
    auto& tutorial = root.AddComponent<ExplorationTutorial>();
    tutorial.tutorialMessage = {"open", "pick", "wait"};
    // Each orientation gets its three bubbles in step order, since a bubble's position in its list
    // is its step number. Both lists have to stay as long as tutorialMessage.
    for (const char* copy : {"Land", "Port"}) {
        for (int step = 0; step < 3; ++step) {
            engine::SceneObject& bubble = root.AddChild(std::string(copy) + std::to_string(step));
            bubble.AddChild("Pointer");
            bubble.AddChild("Speech").AddChild("Text").AddComponent<engine::Text>();
            (copy[0] == 'L' ? tutorial.TutorialObj : tutorial.TutorialObjPort).push_back(bubble.GetHandle());
        }
    }
    tutorial.TutorialPanels.push_back(root.AddChild("Overlay").GetHandle());
}

class ExplorationTutorialTest : public ::testing::Test {
protected:
    // Kept out of the constructor so that a test can save keys before the tutorial starts, and
    // called again after each Restart.
    void Boot() {
        h.Register("World", BuildTutorialWorld);
        h.Load("World");
    }
    void Show(int step) { h.engine().GetBus().Send("ExplorationTutorial", engine::Payload(step)); }
    void Close(int step) { h.engine().GetBus().Send("ExplorationTutorialClose", engine::Payload(step)); }
    bool Shown(const std::string& path) { return h.Find("Exploration/" + path)->activeSelf(); }
    std::vector<std::string> Taps() {
        std::vector<std::string> out;
        // Expects a string in each report; the payload is dereferenced without a check.
        for (const auto& r : h.bus().Sent("OnTapGA_Report")) out.push_back(*r.payload.AsString());
        return out;
    }
    // One flag per step, true once it is done; an empty list means that nothing was saved.
    std::vector<bool> Flags() { return h.store().Load("ExplorationTutorial", std::vector<bool>()); }

    harness::Harness h;
};

// Follows a player through the first two steps, leaves in the middle of step 1 and returns. Both
// orientations show the same step together.
TEST_F(ExplorationTutorialTest, OpeningTheScreenClosesStepZeroThenShowsStepOneWithItsPointer) {
    Boot();
    Show(0);
    EXPECT_TRUE(Shown("Land0"));
    EXPECT_TRUE(Shown("Port0/Pointer"));
    EXPECT_TRUE(Shown("Overlay"));
    Close(0);
    Show(1);
    EXPECT_EQ(Taps(),
              (std::vector<std::string>{"OnShowTutorial_Exploration_0", "OnTutorialClose_Exploration_0", "OnShowTutorial_Exploration_1"}));
    EXPECT_FALSE(Shown("Land0"));
    EXPECT_TRUE(Shown("Land1"));
    EXPECT_TRUE(Shown("Port1"));
    EXPECT_TRUE(Shown("Land1/Pointer"));
    EXPECT_EQ(h.Text("Exploration/Port1/Speech/Text"), "pick");
    // Step 1 is on screen but not closed, so only step 0 is recorded.
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));

    // A player who left without the list sees step 1 again; step 0 stays done.
    h.Restart();
    Boot();
    // Drops the reports sent so far, so that the list below holds only those of the second visit.
    h.bus().Clear();
    // Step 0 is already done, so neither closing nor showing it reports anything; only step 1
    // appears among the taps.
    Close(0);
    Show(0);
    Show(1);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"OnShowTutorial_Exploration_1"}));
    Close(1);
    EXPECT_EQ(h.bus().Last("OnGA_Report_New")->payload.AsStrings()->at(1), "Tutorial_CityDominationTapButton_Done");
    EXPECT_FALSE(Shown("Overlay"));
}

TEST_F(ExplorationTutorialTest, TheLastStepHasNoPointerAndClosesItselfFiveSecondsLater) {
    Boot();
    Show(2);
    EXPECT_TRUE(Shown("Land2"));
    EXPECT_FALSE(Shown("Land2/Pointer"));
    h.StepSeconds(4.9f);
    EXPECT_TRUE(Shown("Land2"));
    // 4.9 + 0.2 = 5.1 seconds, just past the five the bubble stays open, while the check before it
    // falls just short.
    h.StepSeconds(0.2f);
    EXPECT_FALSE(Shown("Land2"));
    EXPECT_EQ(h.bus().Last("OnGA_Report_New")->payload.AsStrings()->at(1), "Tutorial_CityDominationSelectMission_Done");
    // Closing marks just that one step; the skipped earlier ones stay open.
    EXPECT_EQ(Flags(), (std::vector<bool>{false, false, true}));
}

TEST_F(ExplorationTutorialTest, AStartedMissionAShortListAndAStepOutsideTheThreeAreHandled) {
    // Any "ActiveExploration", even the empty text of a collected mission, settles every step.
    h.store().Save("ActiveExploration", "");
    Boot();
    // The flags are already saved after loading, before any step is asked for.
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true}));
    Show(0);
    EXPECT_FALSE(Shown("Land0"));

    h.Restart();
    h.store().DeleteKey("ActiveExploration");
    // A saved list with one entry instead of three. The missing steps count as not done, and after
    // step 1 closes the list is saved at full length.
    h.store().Save("ExplorationTutorial", std::vector<bool>{true});
    Boot();
    h.bus().Clear();
    Show(1);
    EXPECT_TRUE(Shown("Land1"));
    // 3, -1 and 7 lie outside steps 0 to 2 and must leave no report and no flag behind.
    Show(3);
    Show(-1);
    Close(7);
    EXPECT_EQ(Taps(), (std::vector<std::string>{"OnShowTutorial_Exploration_1"}));
    Close(1);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace game_test
