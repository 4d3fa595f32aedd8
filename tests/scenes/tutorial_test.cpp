// The tutorial of "MainScene" as a new boss meets it: one bubble at a time in both copies, a
// done step never back, the flags saved as "TotalTutorial", the talk after the boost video, the
// buttons kept from a beginner, and the features that show and close the steps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_traversal.h"
#include "game/economy/game_manager.h"
#include "game/economy/manager_btn_script.h"
#include "game/shell/tutorial_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"
#include "scenes/tutorial_bubbles.h"
#include "scenes/world_data.h"
#include "scenes/world_scene.h"

namespace scenes_test {

namespace {

// Drives the tutorial with bus messages and clicks, then reads which bubbles are active in the
// landscape and portrait copies and what the save holds. Worlds registers the scenes, and Boot
// builds a new harness, puts the wanted flags in its save and only then loads a scene. The steps
// run from 0 to 13: an accepted show puts up one bubble, an accepted close marks its step and
// saves the whole array, and the talk of step 11 adds timed stages. Delays are tested from both
// sides, just before and just after they run out. The texts are parsed in a test of their own
// without a game.
const std::filesystem::path kData = std::filesystem::path(IDLE_SOURCE_DIR) / "data";
// Stands for the buttons hidden from a beginner, with kEmpirePort as its portrait copy; tests
// check both because the two layouts are separate objects.
constexpr const char* kEmpire = "MainScreen/LandScape/WorldView/Menu/Bar/Entries/Empire";
constexpr const char* kEmpirePort = "MainScreen/Portrait/WorldViewPort/MenuPort/Panel/Entries/Empire";

// Both copies are in the scene at the same time, so a test can read or click either one by its
// path.
std::string Bubble(int step) { return "Tutorial/LandScape/Panel/Step" + std::to_string(step); }
std::string BubblePort(int step) { return "Tutorial/Portrait/PanelPort/Step" + std::to_string(step); }

// The game's scenes, a second world from the same file, and "MainScene" with a default flag
// array of the test's choosing.
struct Worlds {
    // Set before Boot, since the scenes take their copy of it while the harness is being built.
    std::vector<bool> defaultFlags = std::vector<bool>(14, false);
    void operator()(engine::SceneManager& scenes) {
        RegisterAllScenes(scenes);
        engine::Result<scenes::WorldData> world = scenes::WorldData::Read(kData / "worlds" / "MainScene.json");
        ASSERT_TRUE(world) << world.message();
        // Held by shared pointers that the registered builders capture, because the scenes are
        // built long after this function has returned.
        auto main = std::make_shared<scenes::WorldData>(std::move(world).value());
        // A full copy, so the new name below doesn't rename "MainScene" as well.
        auto vegas = std::make_shared<scenes::WorldData>(*main);
        vegas->worldName = "Las Vegas";
        scenes.Register("Las Vegas", [vegas](engine::Scene& scene) { scenes::BuildWorldScene(scene, *vegas); });
        // Copied into the builder, so a harness keeps the flags it was made with even if the test
        // changes defaultFlags later.
        const std::vector<bool> flags = defaultFlags;
        // Registered after RegisterAllScenes, so this builder has to take the place of the usual
        // "MainScene".
        scenes.Register("MainScene", [main, flags](engine::Scene& scene) {
            scenes::BuildWorldScene(scene, *main);
            // Put on the component as part of building the scene, because with no save the manager
            // writes these defaults out when it starts.
            scene.Find("Managers/TutorialManager")->GetComponent<game::TutorialManager>()->tutorialStats = flags;
        });
    }
};

// Flags({3}) gives 14 entries with the fourth one true. A smaller size imitates an older, shorter
// save; each step must be below it, as the index isn't checked.
std::vector<bool> Flags(std::initializer_list<int> done, size_t size = 14) {
    std::vector<bool> flags(size, false);
    for (int step : done) flags[static_cast<size_t>(step)] = true;
    return flags;
}

struct TutorialTest : ::testing::Test {
    std::vector<std::string> warnings;
    // Keeps warnings and drops other levels. It is declared after the vector it fills, so the
    // vector exists before a line can arrive.
    engine::Log::Sink previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    Worlds worlds;
    std::unique_ptr<harness::Harness> hp;

    // The harness goes first, so warnings logged while it shuts down still reach the vector, which
    // is alive at this point. The sink is put back afterwards because it captures this fixture.
    ~TutorialTest() override {
        hp.reset();
        engine::Log::SetSink(std::move(previous));
    }
    harness::Harness& h() { return *hp; }
    // Boots on a save that already has these flags ("TotalTutorial"), or a fresh install.
    void Boot(const char* scene, std::optional<std::vector<bool>> saved = std::vector<bool>(14, false)) {
        // Passed by reference, so the harness calls this fixture's own Worlds and sees its current
        // defaultFlags. A second Boot gets a new harness with its own save.
        hp = std::make_unique<harness::Harness>(std::ref(worlds));
        // Saved before the load so the starting manager finds it. The default argument is a save
        // of 14 false flags; only nullopt leaves the key out, as on a fresh install.
        if (saved) h().store().Save("TotalTutorial", *saved);
        h().Load(scene);
    }
    game::TutorialManager& Tutorial() { return h().Component<game::TutorialManager>("Managers/TutorialManager"); }
    void Send(const char* type, int value) { h().engine().GetBus().Send(type, engine::Payload(value)); }
    // Reads the bubble's own switch, not whether its panel is on, and records a failure if the two
    // copies differ. The step has to be in range, because a bubble that isn't found is
    // dereferenced.
    bool Shows(int step) {
        const bool land = h().Find(Bubble(step))->activeSelf();
        EXPECT_EQ(h().Find(BubblePort(step))->activeSelf(), land) << "both copies of step " << step;
        return land;
    }
    // Gives an empty array when nothing was saved, which never equals Flags({}) with its 14
    // entries.
    std::vector<bool> Saved() { return h().store().Load("TotalTutorial", std::vector<bool>{}); }
};

TEST_F(TutorialTest, ShowsAndClosesOnlyInTheMainSceneOneAtATimeAndNeverADoneStep) {
    struct Case {
        const char* scene;
        bool otherShowing;
        bool done;
        bool showAccepted;
        bool closeAccepted;  // a close of step 3 while a bubble shows
    };
    // A show needs "MainScene", no bubble up and the step not done, which holds in the first row
    // alone. A close doesn't mind another bubble but still needs the scene and an open step.
    const Case cases[] = {
        {"MainScene", false, false, true, true}, {"MainScene", true, false, false, true},   {"MainScene", false, true, false, false},
        {"MainScene", true, true, false, false}, {"Las Vegas", false, false, false, false}, {"Las Vegas", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.otherShowing ? " showing" : "") + (c.done ? " done" : ""));
        Boot(c.scene, c.done ? Flags({3}) : Flags({}));
        // Step 5 plays the other bubble. In "Las Vegas" this show is itself refused, so those rows
        // have nothing up either way.
        if (c.otherShowing) Send("OnShowTutorial", 5);
        h().bus().Clear();
        Send("OnShowTutorial", 3);
        EXPECT_EQ(Shows(3), c.showAccepted);
        EXPECT_EQ(h().bus().Count("OnTapGA_Report"), c.showAccepted ? 1u : 0u);
        if (c.showAccepted) {
            EXPECT_TRUE(h().Active("Tutorial/LandScape/Panel"));
        }

        // Booted again so the close starts from the row's own state and not from what the show
        // above left behind.
        Boot(c.scene, c.done ? Flags({3}) : Flags({}));
        if (c.otherShowing) Send("OnShowTutorial", 5);
        h().bus().Clear();
        Send("OnCloseTutorial", 3);
        // A close also needs some bubble up. Row one has closeAccepted but nothing showing, so
        // step 3 stays open and no report goes out; in row two step 5 is up, so step 3 is marked.
        const bool closed = c.closeAccepted && c.otherShowing;
        EXPECT_EQ(Tutorial().StepDone(3), c.done || closed);
        EXPECT_EQ(h().bus().Count("OnGA_Report_New"), closed ? 1u : 0u);
        if (closed) {
            EXPECT_FALSE(Shows(5)) << "any accepted close hides whatever shows";
            EXPECT_EQ(Saved(), Flags({3}));
            // Reports use the step's name, not its number: step 3 appears as "Managers".
            EXPECT_EQ(*h().bus().Last("OnGA_Report_New")->payload.AsStrings(),
                      (std::vector<std::string>{"Tutorial", "Tutorial_Managers_Done"}));
            EXPECT_EQ(*h().bus().Last("OnTapGA_Report")->payload.AsString(), "OnCloseTutorial_Managers");
        }
    }
}

TEST_F(TutorialTest, AForeignCloseMarksItsStepAndTheShownOneCanComeBack) {
    Boot("MainScene");
    Send("OnShowTutorial", 3);
    Send("OnShowTutorial", 1);
    // This blocker comes with step 1, so its absence shows that the second request did nothing at
    // all.
    EXPECT_FALSE(h().Active("TutorialBlocker0")) << "the step-1 show was dropped, not the bubble of 3";
    ASSERT_TRUE(Shows(3));
    // Step 12 never had its bubble up, yet it is marked and saved, while step 3 is hidden without
    // being marked. That is why the next show of 3 is accepted.
    Send("OnCloseTutorial", 12);
    EXPECT_FALSE(Shows(3));
    EXPECT_FALSE(Tutorial().tutorialShowing());
    EXPECT_EQ(Saved(), Flags({12}));
    Send("OnShowTutorial", 3);
    EXPECT_TRUE(Shows(3));
    // The panels, once shown, stay for the rest of the scene.
    Send("OnCloseTutorial", 3);
    EXPECT_TRUE(h().Active("Tutorial/Portrait/PanelPort"));
}

TEST_F(TutorialTest, AShortStoredFlagArrayIsPaddedAndTheNextCloseSavesItWhole) {
    // Ten stored flags for 14 steps: 0, 1, 2 and 9 keep their values and the four new places start
    // as false, so their steps can still be shown.
    Boot("MainScene", Flags({0, 1, 2, 9}, 10));
    ASSERT_EQ(Tutorial().tutorialStats.size(), 14u);
    for (int step : {10, 11, 12, 13}) EXPECT_FALSE(Tutorial().StepDone(step)) << step;
    Send("OnShowTutorial", 13);
    EXPECT_TRUE(Shows(13));
    Send("OnCloseTutorial", 13);
    // The comparison includes the length, so the close must have saved 14 entries and not the ten
    // it was given.
    EXPECT_EQ(Saved(), Flags({0, 1, 2, 9, 13}));
}

TEST_F(TutorialTest, AFreshInstallWritesTheDefaultAndShowsStepZeroOneSecondLater) {
    Boot("MainScene", std::nullopt);
    // The defaults are in the save as soon as the scene has loaded, before any step is shown or
    // closed.
    EXPECT_EQ(Saved(), Flags({}));
    EXPECT_FALSE(h().Find(kEmpire)->activeSelf());
    EXPECT_FALSE(h().Find(kEmpirePort)->activeSelf());
    // 0.9 seconds is too early and 1.1 in total is late enough, which pins the delay near one
    // second.
    h().StepSeconds(0.9f);
    EXPECT_FALSE(Shows(0));
    h().StepSeconds(0.2f);
    EXPECT_TRUE(Shows(0));
    // rfind with position 0 tests how the text begins, so the rest of the speech can change
    // freely.
    EXPECT_EQ(h().Text(Bubble(0) + "/SpeechBubble/Text").rfind("Welcome, Boss.", 0), 0u);
    EXPECT_EQ(h().Text(BubblePort(0) + "/SpeechBubble/Text"), h().Text(Bubble(0) + "/SpeechBubble/Text"));

    // A default that has reached the spin wheel shows the hidden buttons at once.
    worlds.defaultFlags = Flags({9});
    // The new harness reads the changed defaults because Worlds is passed by reference.
    Boot("MainScene", std::nullopt);
    EXPECT_EQ(Saved(), Flags({9}));
    EXPECT_TRUE(h().Find(kEmpire)->activeSelf());
    EXPECT_TRUE(h().Find(kEmpirePort)->activeSelf());
}

TEST_F(TutorialTest, TheHiddenButtonsFollowTheSavedFlagsInEveryWorld) {
    struct Case {
        const char* scene;
        std::vector<bool> saved;
        bool shown;
    };
    // What counts is which steps are done, not how many. Eight early steps don't reveal the
    // buttons and neither do the later 12 and 13, while 8, 10 or 11 alone is enough; step 9 is
    // covered by the fresh install test.
    const Case cases[] = {{"MainScene", Flags({0, 1, 2, 3, 4, 5, 6, 7}), false},
                          {"MainScene", Flags({8}), true},
                          {"MainScene", Flags({10}), true},
                          {"Las Vegas", Flags({11}), true},
                          {"Las Vegas", Flags({12, 13}), false}};
    for (const Case& c : cases) {
        Boot(c.scene, c.saved);
        EXPECT_EQ(h().Find(kEmpire)->activeSelf(), c.shown) << c.scene;
        EXPECT_EQ(h().Find(kEmpirePort)->activeSelf(), c.shown) << c.scene;
    }
}

TEST_F(TutorialTest, CharacterTapsCloseTheirStepAndWalkTheGodfathersTalk) {
    Boot("MainScene");
    Send("OnShowTutorial", 5);
    // Closing step 5 brings up 6, and closing 6 brings up 7. Step 6 is tapped in the portrait copy
    // to show that both copies are wired.
    ASSERT_TRUE(h().Click(Bubble(5) + "/Character"));
    EXPECT_TRUE(Tutorial().StepDone(5));
    EXPECT_TRUE(Shows(6));
    ASSERT_TRUE(h().Click(BubblePort(6) + "/Character"));
    EXPECT_TRUE(Shows(7));
    ASSERT_TRUE(h().Click(Bubble(7) + "/Character"));
    // The chain ends at 7, which opens nothing after it.
    EXPECT_FALSE(Tutorial().tutorialShowing());
    EXPECT_EQ(Saved(), Flags({5, 6, 7}));
    // Steps the features close have no button on the character.
    EXPECT_EQ(h().Find(Bubble(0) + "/Character")->GetComponent<engine::Button>(), nullptr);
}

TEST_F(TutorialTest, TapOrSkipOfTheBoostStepSavesStepElevenWithItsClose) {
    for (const char* way : {"Character", "SkipBtn"}) {
        SCOPED_TRACE(way);
        Boot("MainScene");
        Send("OnShowTutorial", 10);
        ASSERT_TRUE(h().Click(Bubble(10) + "/" + way));
        // Step 11 is the talk that follows the boost video. Marking it together with 10 means a
        // player who passes on the video isn't left with a step still open.
        EXPECT_EQ(Saved(), Flags({10, 11}));
        EXPECT_FALSE(Shows(10));
    }
    // The harness is the one from the loop's last pass, so this looks at the skip button's result.
    EXPECT_TRUE(h().Find(kEmpire)->activeSelf()) << "the skip reveals the hidden buttons";
}

TEST_F(TutorialTest, TheSkipOfTheTalkSaysItsLastWordsShowsAgainAtThreeAndEndsAtSix) {
    Boot("MainScene");
    Send("OnShowTutorial", 11);
    // Child 1 is the hint; stage 0 of the talk turns it on in the next test.
    EXPECT_FALSE(h().Find(Bubble(11))->Child(1)->activeSelf()) << "the hint hides while the talk opens";
    ASSERT_TRUE(h().Click(Bubble(11) + "/SkipBtn"));
    EXPECT_EQ(h().Text(Bubble(11) + "/SpeechBubble/Text"), game::TutorialManager::kTalkClosing);
    EXPECT_EQ(h().Text(BubblePort(11) + "/SpeechBubble/Text"), game::TutorialManager::kTalkClosing);
    // The skip jumps straight to stage 2, the closing words, and saves it; stages 0 and 1 never
    // run.
    EXPECT_EQ(h().store().Load("SpinTutorialAgain", -1), 2);
    EXPECT_TRUE(h().Find(kEmpire)->activeSelf());
    // The wheel turning hides the bubble; the skip's show brings it back.
    Send("OnCloseTutorialTemp", 11);
    EXPECT_FALSE(Shows(11));
    // Counted from the skip: hidden at 2.9 seconds, shown at 3.1, still open at 5.9 and done at
    // 6.1. The temporary close hid the bubble without marking its step, so the show at three
    // seconds is still accepted.
    h().StepSeconds(2.9f);
    EXPECT_FALSE(Shows(11));
    h().StepSeconds(0.2f);
    EXPECT_TRUE(Shows(11));
    h().StepSeconds(2.8f);
    EXPECT_FALSE(Tutorial().StepDone(11));
    h().StepSeconds(0.2f);
    EXPECT_TRUE(Tutorial().StepDone(11));
    EXPECT_FALSE(Shows(11));
}

TEST_F(TutorialTest, TheTalkRunsItsStagesAndStopsOnceDone) {
    Boot("MainScene");
    Send("OnShowTutorial", 11);
    engine::SceneObject& bubble = *h().Find(Bubble(11));
    Send("OnUpdateTextTutorial", 0);
    // The stage number itself is saved, so the save tells how far the talk has got.
    EXPECT_EQ(h().store().Load("SpinTutorialAgain", -1), 0);
    EXPECT_EQ(h().Text(Bubble(11) + "/SpeechBubble/Text"), game::TutorialManager::kTalkSpinAgain);
    EXPECT_TRUE(bubble.Child(1)->activeSelf());
    EXPECT_TRUE(bubble.Child(0)->activeSelf());

    // Stage 1 leads to stage 2 by itself after two seconds, and stage 2 closes the step three
    // seconds later. The checks fall at 1.9, 2.1, 4.9 and 5.1 seconds after this message.
    Send("OnUpdateTextTutorial", 1);
    EXPECT_EQ(h().store().Load("SpinTutorialAgain", -1), 1);
    EXPECT_EQ(h().Text(BubblePort(11) + "/SpeechBubble/Text"), "Perfect!");
    EXPECT_FALSE(bubble.Child(0)->activeSelf());
    EXPECT_FALSE(h().Find(BubblePort(11))->Child(1)->activeSelf());
    h().StepSeconds(1.9f);
    EXPECT_EQ(h().store().Load("SpinTutorialAgain", -1), 1);
    h().StepSeconds(0.2f);
    EXPECT_EQ(h().store().Load("SpinTutorialAgain", -1), 2);
    EXPECT_EQ(h().Text(Bubble(11) + "/SpeechBubble/Text"), game::TutorialManager::kTalkClosing);
    h().StepSeconds(2.8f);
    EXPECT_FALSE(Tutorial().StepDone(11));
    h().StepSeconds(0.2f);
    EXPECT_TRUE(Tutorial().StepDone(11));
    EXPECT_TRUE(h().Find(kEmpirePort)->activeSelf()) << "closing the talk reveals the hidden buttons";

    // Were it accepted, stage 0 would be saved over the 2 and the finished talk would open again.
    Send("OnUpdateTextTutorial", 0);
    EXPECT_EQ(h().store().Load("SpinTutorialAgain", -1), 2) << "ignored once the talk is done";
}

TEST_F(TutorialTest, StepsAndStagesOutsideTheirTablesAreIgnoredWithALogLine) {
    Boot("MainScene");
    // Drops what the boot may have logged, so the counts below belong to this test's calls.
    warnings.clear();
    Send("OnShowTutorial", 14);
    Send("OnShowTutorial", -1);
    Tutorial().OnCloseTutorialUsingChar(-1);
    // The stages are 0 to 2, so 3 is the first one outside. A refused stage must not be saved
    // either, hence the Exists check.
    Send("OnUpdateTextTutorial", 3);
    EXPECT_FALSE(Tutorial().tutorialShowing());
    EXPECT_FALSE(h().store().Exists("SpinTutorialAgain"));
    EXPECT_EQ(warnings.size(), 4u);
    Send("OnShowTutorial", 4);
    // A close of another valid step would hide bubble 4. One outside the table is refused before
    // it can, so the bubble stays and the fifth warning is logged.
    Send("OnCloseTutorial", 99);
    EXPECT_TRUE(Shows(4));
    EXPECT_EQ(warnings.size(), 5u);
}

TEST_F(TutorialTest, TheBlockersCoverTheBarsForStepsOneAndTwo) {
    Boot("MainScene");
    Send("OnShowTutorial", 1);
    EXPECT_TRUE(h().Active("TutorialBlocker0"));
    EXPECT_FALSE(h().Active("TutorialBlocker1"));
    // Also clears the way for step 2, whose show would be refused while the bubble of step 1 was
    // up.
    Send("OnCloseTutorialTemp", 11);
    EXPECT_TRUE(h().Active("TutorialBlocker0")) << "a temporary close leaves the blockers";
    Send("OnShowTutorial", 2);
    EXPECT_TRUE(h().Active("TutorialBlocker1"));
    // Closing step 2 takes down both blockers, including the one that step 1 put up.
    Send("OnCloseTutorial", 2);
    EXPECT_FALSE(h().Active("TutorialBlocker0"));
    EXPECT_FALSE(h().Active("TutorialBlocker1"));
}

// What a player's press at the centre of the object reaches, through the mouse's hit test.
const engine::Button* PressedAt(harness::Harness& h, const std::string& path) {
    // Null has three causes: no such object, no element laid out for it, or no button reached by
    // the press. Callers that expect null assert first that the path exists, so a misspelt one
    // can't pass as covered.
    engine::SceneObject* object = h.Find(path);
    if (!object) return nullptr;
    const auto element = engine::UiTraversal::Find(h.engine(), *object);
    if (!element) return nullptr;
    return engine::Raycast(h.engine(), element->RotatedCenter()).button;
}

TEST_F(TutorialTest, WithABlockerUpTheBarsAreCoveredAndEveryCardStaysWithinReach) {
    struct Case {
        engine::Orientation orientation;
        // Cards have to stay usable because the step asks the player to act on them.
        std::vector<std::string> reachable;  // cards' buttons, one under the bubble
        std::vector<std::string> blocked;    // the bars' buttons
    };
    const Case cases[] = {
        {engine::Orientation::LandscapeLeft,
         {"Generators/LandScape/Miner/upBtn", "Generators/LandScape/Miner/buyBtn", "Generators/LandScape/ICO/lockObj"},
         {"MainScreen/LandScape/WorldView/MenuBtn", "BoostPopup/MainLandScape/Launcher"}},
        {engine::Orientation::Portrait,
         {"Generators/Portrait/ScrollPort/ContentPort/MinerPort/upBtnPort",
          "Generators/Portrait/ScrollPort/ContentPort/LiteCoinPort/lockObjPort"},
         {"MainScreen/Portrait/WorldViewPort/BottomBar/Entries/Managers", "BoostPopup/MainPortrait/Launcher"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::OrientationName(c.orientation));
        Boot("MainScene");
        h().engine().GetDevice().SetOrientation(c.orientation);
        h().StepSeconds(5.2f);  // past the opening overlay
        for (const std::string& path : c.blocked) {
            ASSERT_NE(h().Find(path), nullptr) << path;
            // Compares addresses, so the press must reach this very button and not another one
            // above it. Checked before the blocker is up, which makes a null later on the
            // blocker's doing.
            EXPECT_EQ(PressedAt(h(), path), &h().Component<engine::Button>(path)) << "before: " << path;
        }
        // Enough for a level: the card's own check shows step 1 and its blocker.
        h().engine().GetBus().Send("OnIncrementMoney", engine::Payload(10.0));
        // Gives the card a few frames to notice the money and ask for step 1.
        h().Step(3);
        ASSERT_TRUE(h().Active("TutorialBlocker0"));
        for (const std::string& path : c.reachable) {
            ASSERT_NE(h().Find(path), nullptr) << path;
            EXPECT_EQ(PressedAt(h(), path), &h().Component<engine::Button>(path)) << path;
        }
        for (const std::string& path : c.blocked) EXPECT_EQ(PressedAt(h(), path), nullptr) << path;
    }
}

TEST_F(TutorialTest, ListenersAreNotAddedAgainWhenEnabledAgain) {
    Boot("MainScene");
    Tutorial().SetEnabled(false);
    // Disabling took the listeners away and enabling doesn't bring them back, so the show that
    // follows reaches nobody.
    Tutorial().SetEnabled(true);
    Send("OnShowTutorial", 3);
    EXPECT_FALSE(Shows(3));
}

// ---- With the features that show and close the steps --------------------------------------

TEST_F(TutorialTest, TheFirstManagerTheBuyModeTheBoostAndItsVideoWalkStepsEightToEleven) {
    // With steps 0 to 7 done, the next one in line is 8, and the buttons are still hidden at this
    // start.
    Boot("MainScene", Flags({0, 1, 2, 3, 4, 5, 6, 7}));
    auto& gm = h().Component<game::GameManager>("Managers/GameManager");
    EXPECT_FALSE(h().Find("MainScreen/LandScape/WorldView/MultiplierBtn")->activeSelf());
    // Enough for the first manager, not for the first cash upgrade, whose step 12 would take
    // the bubble before step 9.
    h().engine().GetBus().Send("OnIncrementMoney", engine::Payload(1e5));
    h().Component<game::ManagerBtnScript>("Managers/HireManager").OnBuyManager(0);
    // Hiring the first manager shows step 8 and reveals the buy-mode button in both layouts.
    EXPECT_TRUE(Shows(8));
    EXPECT_TRUE(h().Find("MainScreen/LandScape/WorldView/MultiplierBtn")->activeSelf());
    EXPECT_TRUE(h().Find("MainScreen/Portrait/WorldViewPort/MultiplierBtnPort")->activeSelf());

    gm.OnChangeMultiplier();
    EXPECT_TRUE(Tutorial().StepDone(8));
    // Step 9 comes ten seconds after step 8 closes: not at 9.9, but at 10.1.
    h().StepSeconds(9.9f);
    EXPECT_FALSE(Shows(9));
    h().StepSeconds(0.2f);
    EXPECT_TRUE(Shows(9));
    EXPECT_FALSE(h().Find(kEmpire)->activeSelf()) << "revealed at a later start, a skip or the talk's end";

    // The 8 is a screen's number, not a step's. Opening that screen closes step 9, and step 10
    // follows half a second later.
    gm.OnShowScreen(8);
    EXPECT_TRUE(Tutorial().StepDone(9));
    h().StepSeconds(0.45f);
    EXPECT_FALSE(Shows(10));
    h().StepSeconds(0.1f);
    EXPECT_TRUE(Shows(10));

    h().StepSeconds(6.5f);  // the video networks are ready
    h().bus().Clear();
    ASSERT_TRUE(h().Click("BoostPopup/LandScape/BoostPanel/Window/Window/Body/WatchBtn"));
    EXPECT_TRUE(Tutorial().StepDone(10)) << "closed at the request";
    // The video's length isn't fixed here, so the test steps until the talk shows, with a limit so
    // that it can't hang.
    ASSERT_TRUE(h().StepUntil([this] { return Shows(11); }, 1200));
    const double shown = h().engine().GetTime().timeAsDouble();
    ASSERT_TRUE(h().StepUntil([this] { return Tutorial().StepDone(11); }, 1200));
    // The talk runs with no input from the player: it closes itself about 4.5 seconds after it
    // shows, give or take 0.05.
    EXPECT_NEAR(h().engine().GetTime().timeAsDouble() - shown, 4.5, 0.05);
    EXPECT_TRUE(h().Find(kEmpire)->activeSelf());
    EXPECT_TRUE(h().Find(kEmpirePort)->activeSelf());

    // After a restart the buttons are decided by the saved flags alone, so both reveals must hold
    // without any step being shown again.
    h().Restart();
    h().Load("MainScene");
    EXPECT_TRUE(h().Find("MainScreen/LandScape/WorldView/MultiplierBtn")->activeSelf());
    EXPECT_TRUE(h().Find(kEmpire)->activeSelf());
    EXPECT_TRUE(h().Find(kEmpirePort)->activeSelf());
}

TEST(TutorialTexts, TheShippedTextsReadAndBadOnesNameTheField) {
    engine::Result<scenes::TutorialTexts> texts = scenes::TutorialTexts::Read(kData / "texts" / "tutorial.json");
    ASSERT_TRUE(texts) << texts.message();
    ASSERT_EQ(texts->steps.size(), 14u);
    EXPECT_EQ(texts->steps[0].name, "FirstRun");

    struct Case {
        std::string text;
        const char* message;
    };
    std::string thirteen = R"({"speaker": "C", "steps": [)";
    // Left without its closing brackets, so the same text serves twice: closed at once it is one
    // row short, and with "S13" added it is valid.
    for (int i = 0; i < 13; ++i) thirteen += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) + R"(", "text": "t"})";
    const std::string fourteen = thirteen + R"(, {"name": "S13", "text": "t"}]})";
    // Changes the first match in a copy of the valid text. The wanted text must occur there, as
    // replace throws when find comes back empty-handed.
    auto with = [&fourteen](const std::string& from, const std::string& to) {
        std::string s = fourteen;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Apart from the first two, each case changes one field of the valid text. For a repeated name
    // the error points at the later row: renaming "S3" to "S2" is reported for row 3.
    const std::vector<Case> cases = {
        {"[]", "t: must hold one JSON object"},
        {thirteen + "]}", "t: field \"steps\" must have 14 rows, has 13"},
        {with(R"("speaker": "C")", R"("speaker": "")"), "t: field \"speaker\" must not be empty"},
        {with(R"("name": "S3")", R"("name": "S 3")"), "t: field \"steps[3].name\" must be letters, digits and '_'"},
        {with(R"("name": "S3")", R"("name": "S2")"), "t: field \"steps[3].name\" repeats \"S2\""},
        {with(R"("name": "S5", "text": "t")", R"("name": "S5")"), "t: field \"steps[5].text\" is missing"},
    };
    // The unchanged text has to parse, or the errors below could come from something other than
    // the edits.
    ASSERT_TRUE(scenes::TutorialTexts::Parse(fourteen, "t")) << scenes::TutorialTexts::Parse(fourteen, "t").message();
    for (const Case& c : cases) {
        engine::Result<scenes::TutorialTexts> read = scenes::TutorialTexts::Parse(c.text, "t");
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.message(), c.message);
    }
}

}  // namespace

}  // namespace scenes_test
