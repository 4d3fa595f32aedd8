// An event world's own screens against a given state of the event clock: the timer labels, the
// other events' buttons in the events tab, entering another event, and the end popup with its
// one-time reward record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/save/save_store.h"
#include "game/services/iap_script.h"
#include "game/worlds/business_manager_script_new.h"
#include "game/worlds/event_game_over_checker.h"
#include "game/worlds/event_handler.h"
#include "game/worlds/time_online_manager_event.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Puts the event clock into a chosen state by hand, loads an event world and compares its labels,
// buttons, popup and saved keys with that state. MainScene is loaded before the first SetClock,
// which stops the clock and fills its parallel lists with one State for each listed event. The
// event scene then reads that held clock, and GameOver reports an ending over the bus. Events are
// named throughout by their index in kKeys, and the screen copies by 0 for landscape and 1 for
// portrait.
enum class State { Off, Closed, Starting, Running };

// The index ties this list to kScenes and to the clock's lists, so an event must have the same
// position in both constants.
const std::vector<std::string> kKeys{"Japan_Event", "Italy_Event", "ElectionDebate_Event", "Russia_Event", "Chinatown_Event"};
const std::vector<std::string> kScenes{"JapanEvent", "ItalyEvent", "ElectionDebateEvent", "RussiaEvent", "ChinatownEvent"};
// The trailing slash is needed, because Button appends the event's key directly.
constexpr const char* kEvents[] = {"EmpireScreen/LandScape/EmpirePanel/Window/Window/Body/EventsPanel/Entries/",
                                   "EmpireScreen/Portrait/EmpirePanelPort/Window/Window/Body/EventsPanel/Entries/"};
constexpr const char* kPopups[] = {"EventGameOverScreen/LandScape/GameOverPanel/GameOverPopup",
                                   "EventGameOverScreen/Portrait/GameOverPanelPort/GameOverPopup"};
constexpr const char* kTimers[] = {"CanvasLandscape/TopBar/Cash/Row/EventTimer/Text", "CanvasPortrait/TopBar/Cash/Row/EventTimer/Text"};

// Adds one fixed date to the event's key, which names a single occurrence. The end message and the
// reward records use this code, while the entry buttons use the bare key.
std::string Code(size_t i) { return kKeys[i] + "_Jan_04_2027"; }

struct EventSceneTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    game::TimeOnlineManagerEvent& Clock() { return h.Component<game::TimeOnlineManagerEvent>("GameTimer"); }
    // The clock as a reply left it, held still: one state and countdown text per listed event,
    // `upcoming` the event shown as the current one.
    void SetClock(const std::vector<State>& states, size_t upcoming, const std::vector<std::string>& timers = {}) {
        game::TimeOnlineManagerEvent& c = Clock();
        // Stopped first, so that the clock's own update cannot overwrite the values written below.
        c.SetEnabled(false);
        // Lists the first events only, as many as there are states: two states give Japan and
        // Italy. There must not be more states than keys, or the range would run past the end of
        // kKeys.
        c.EventName.assign(kKeys.begin(), kKeys.begin() + static_cast<long>(states.size()));
        // The lists are emptied because a test may set the same clock several times, and the loop
        // below only appends.
        c.EventNameCode.clear();
        c.eventStarted.clear();
        c.IsEventStartingStatus.clear();
        c.IsEventEndingStatus.clear();
        c.textTimer.clear();
        c.hasActiveEvent = false;
        for (size_t i = 0; i < states.size(); ++i) {
            c.EventNameCode.push_back(Code(i));
            // Closed still counts as started here. It differs from Off only in this flag, since
            // both leave the two status flags below false.
            c.eventStarted.push_back(states[i] != State::Off);
            c.IsEventStartingStatus.push_back(states[i] == State::Starting);
            // The ending status is set for a running event, the one whose label counts down to its
            // end; it does not mean that the event is over.
            c.IsEventEndingStatus.push_back(states[i] == State::Running);
            // Missing countdowns become empty texts, so this list stays as long as the others.
            c.textTimer.push_back(i < timers.size() ? timers[i] : "");
            c.hasActiveEvent = c.hasActiveEvent || states[i] == State::Starting || states[i] == State::Running;
        }
        c.UpcomingEvent = static_cast<int32_t>(upcoming);
        // An index outside the listed events gives an empty name and code instead of reading past
        // the lists.
        c.eventNameActive = upcoming < states.size() ? kKeys[upcoming] : "";
        c.eventNameActiveCode = upcoming < states.size() ? Code(upcoming) : "";
        // The last listed countdown, whichever event is the upcoming one. The timer test relies on
        // this for a scene whose event is not listed.
        c.EventtimeString = c.textTimer.empty() ? "" : c.textTimer.back();
        // Marks the reply as received. A test for the time before the first reply has to turn it
        // off again after this call.
        c.isLoaded = true;
    }
    void Enter(const std::string& scene) {
        h.Load(scene);
        // The scene gets two frames to start and fill its labels, and only then is the message
        // record cleared, so later checks see just what the test causes.
        h.Step(2);
        h.bus().Clear();
    }
    // Builds the path of an event's button or of a part inside it. Button(1, 0, "Content/Action")
    // ends in Entries/Japan_Event/Content/Action under the portrait panel.
    std::string Button(size_t copy, size_t event, const std::string& part = "") const {
        return kEvents[copy] + kKeys[event] + (part.empty() ? "" : "/" + part);
    }
    std::string EnterPath(size_t copy, size_t event) const { return Button(copy, event, "Content/Action/EnterBtn"); }
    // The portrait button keeps its label one level deeper, inside Texts.
    std::string LabelPath(size_t copy, size_t event) const {
        return Button(copy, event, copy == 0 ? "Content/Label" : "Content/Texts/Label");
    }
    bool PopupShown() const { return h.Active(kPopups[0]) && h.Active(kPopups[1]); }
    // Sends the occurrence code, not the bare key, and steps once so the popup and the records can
    // be checked right after the call.
    void GameOver(size_t event) {
        h.engine().GetBus().Send("OnEventGameOver", engine::Payload(Code(event)));
        h.Step();
    }
};

TEST_F(EventSceneTest, EachEventsButtonShowsItsStateAndTheScenesOwnIsHidden) {
    h.Load("MainScene");
    const std::vector<State> states{State::Running, State::Starting, State::Closed, State::Off, State::Running};
    SetClock(states, 1, {"10:00:00", "00:01:30", "", "", "30:00:00"});
    // The clock is set once before the loop, so its held state has to survive all five scene
    // loads.
    for (size_t own = 0; own < kScenes.size(); ++own) {
        SCOPED_TRACE(kScenes[own]);
        Enter(kScenes[own]);
        for (size_t copy = 0; copy < 2; ++copy) {
            for (size_t e = 0; e < kKeys.size(); ++e) {
                SCOPED_TRACE(kKeys[e] + (copy ? " portrait" : " landscape"));
                // In ItalyEvent, for example, Italy is hidden as the scene's own event and Russia
                // because it is Off, which leaves Japan, ElectionDebate and Chinatown.
                const bool shown = e != own && states[e] != State::Off;
                EXPECT_EQ(h.Find(Button(copy, e))->activeSelf(), shown);
                if (!shown) continue;
                EXPECT_EQ(h.Find(EnterPath(copy, e))->activeSelf(), states[e] == State::Running);
                // Exactly one of the enter button and the locked sign is active, and only a
                // running event can be entered.
                EXPECT_EQ(h.Find(Button(copy, e, "Content/Action/Locked"))->activeSelf(), states[e] != State::Running);
                // Japan's label reads "Ends in", a line break and 10:00:00. A closed event has no
                // countdown, and the space before its line break is part of the expected text.
                const char* label = states[e] == State::Running    ? "Ends in\n"
                                    : states[e] == State::Starting ? "Starts in\n"
                                                                   : "Event is \nClosed";
                const std::string timer = states[e] == State::Closed ? "" : Clock().textTimer[e];
                EXPECT_EQ(h.Text(LabelPath(copy, e)), label + timer);
                if (states[e] != State::Running) {
                    EXPECT_EQ(h.Text(Button(copy, e, "Content/Action/Locked/Text")), "OPEN SOON");
                }
            }
        }
    }
}

TEST_F(EventSceneTest, BeforeTheFirstReplyNoLabelChanges) {
    h.Load("MainScene");
    SetClock({State::Running, State::Running}, 0, {"01:00:00", "02:00:00"});
    // Has to follow SetClock, which sets the flag to true.
    Clock().isLoaded = false;
    Enter("JapanEvent");
    // Italy is listed as running with a countdown, so only the missing reply can keep its label
    // empty.
    EXPECT_EQ(h.Text(LabelPath(0, 1)), "");
}

TEST_F(EventSceneTest, EnteringAnotherEventRecordsThatEventsOccurrence) {
    h.Load("MainScene");
    // Japan is the one shown as next (it ends sooner), Italy runs too.
    SetClock({State::Running, State::Running}, 0, {"00:10:00", "05:00:00"});
    Enter("JapanEvent");
    auto& rooms = h.Component<game::BusinessManagerScriptNew>("BusinessManager");
    rooms.OnOpenBusinessPopup();
    // The enter buttons are on the events panel, so the popup must switch to it before the tap can
    // land.
    rooms.OnChangePanel(1);
    ASSERT_TRUE(h.Click(EnterPath(0, 1)));
    // The key carries the tapped event's occurrence and the value is its scene. Index 0 is the
    // upcoming event, so the next check fails if the record follows the clock instead of the
    // tapped button.
    EXPECT_EQ(h.store().Load("HasEnterEvent_" + Code(1), std::string()), "ItalyEvent");
    EXPECT_FALSE(h.store().Exists("HasEnterEvent_" + Code(0)));
    // Stops the test if no scene change was sent, as the next line dereferences the message.
    ASSERT_NE(h.bus().Last("OnStartChangeScene"), nullptr);
    EXPECT_EQ(*h.bus().Last("OnStartChangeScene")->payload.AsString(), "ItalyEvent");
    EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Business:Launch:ItalyEvent");
    // The message only starts the change, so the test steps until the new scene is there.
    ASSERT_TRUE(h.StepUntil([&] { return h.SceneName() == "ItalyEvent"; }));
}

TEST_F(EventSceneTest, TheSettledRestoreMarksTheEventWelcomedWithoutAPopup) {
    struct Case {
        bool restoreSettled;
        std::vector<bool> tutorial;
        bool marked;
    };
    const std::vector<bool> none(14, false);
    std::vector<bool> step10 = none;
    // Sets the eleventh of the fourteen flags, as the index counts from zero.
    step10[10] = true;
    const Case cases[] = {{false, none, false}, {true, none, true}, {false, step10, true}};
    for (const Case& c : cases) {
        h.Restart();
        if (c.restoreSettled) h.store().Save("OnShowRestorDataPopup", int32_t{1});
        h.store().Save("TotalTutorial", c.tutorial);
        h.Load("MainScene");
        SetClock({State::Running}, 0, {"01:00:00"});
        // The key is removed after MainScene has loaded and just before the event scene, so a key
        // found afterwards was written on entering the event. Saved keys also outlast the restart
        // between cases.
        h.store().DeleteKey("Japan_Event");
        Enter("JapanEvent");
        EXPECT_EQ(h.store().Exists("Japan_Event"), c.marked) << c.restoreSettled;
    }
}

TEST_F(EventSceneTest, TheTimerShowsTheScenesOwnCountdownOrTheLastListedOne) {
    h.Load("MainScene");
    SetClock({State::Running, State::Starting, State::Running}, 0, {"01:00:00", "02:00:00", "03:00:00"});
    struct Case {
        const char* scene;
        const char* timer;
    };
    // Three events are listed, so Japan and Italy find their own countdown at index 0 and 1.
    // Russia has index 3 and is not listed, so its scene shows the last one, 03:00:00, which
    // belongs to ElectionDebate.
    for (const Case c : {Case{"JapanEvent", "01:00:00"}, Case{"ItalyEvent", "02:00:00"}, Case{"RussiaEvent", "03:00:00"}}) {
        SCOPED_TRACE(c.scene);
        h.Load(c.scene);
        h.Step();
        EXPECT_EQ(h.Text(kTimers[0]), c.timer);
        EXPECT_EQ(h.Text(kTimers[1]), c.timer);
    }
}

TEST_F(EventSceneTest, TheEndPopupShowsInTheEndedEventsSceneAndRecordsTheRewardOnce) {
    struct Case {
        const char* name;
        bool pack;
        int32_t resets;
        int32_t counters;
        const char* message;
        const char* label;
        double reward;
    };
    // The rows put the rewards in order: a bought pack gives 2e7 whatever the counts are, two and
    // two without a pack give 1e7, and one and one give nothing. A reward of zero also changes the
    // button from CLAIM to OKAY.
    const Case cases[] = {
        {"nothing bought", false, 0, 0, "Thank for playing Japan room", "OKAY", 0.0},
        {"pack bought this run", true, 0, 0, "Here's your 20 million cash. And don't be a snitch!", "CLAIM", 2e7},
        {"counters", false, 2, 2, "Here's your 10 million cash. And don't be a snitch!", "CLAIM", 1e7},
        {"pack beats counters", true, 2, 2, "Here's your 20 million cash. And don't be a snitch!", "CLAIM", 2e7},
        {"one reset", false, 1, 1, "Thank for playing Japan room", "OKAY", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.Restart();
        // Saved keys survive the restart, and a reward already recorded for this occurrence would
        // keep the next case from being paid. The explicit std::string gives all three list
        // entries one type, which the loop over a braced list needs.
        for (const std::string& key : {Code(0), std::string("Raverid"), "GiveRewardEvent_" + Code(0)}) h.store().DeleteKey(key);
        // The two count keys are built differently: TotalReset is followed directly by the code,
        // Zedorav by an underscore first.
        h.store().Save("TotalReset" + Code(0), c.resets);
        h.store().Save("Zedorav_" + Code(0), c.counters);
        h.Load("MainScene");
        // The flag belongs to the component and not to the saves, so it is set after the restart
        // and the load.
        h.Component<game::IAP_Script>("GameTimer").isAlreadyPurchaseEvent = c.pack;
        // Japan is closed but still the shown event, while Italy already runs. This is the state
        // in which Japan's own scene must accept the end message.
        SetClock({State::Closed, State::Running}, 0);
        Enter("JapanEvent");
        // Entering the scene of a closed event is not enough; the popup waits for the end message.
        EXPECT_FALSE(PopupShown());
        GameOver(0);
        ASSERT_TRUE(PopupShown());
        for (const char* popup : kPopups) {
            EXPECT_EQ(h.Text(std::string(popup) + "/Window/Body/Text"), c.message);
            EXPECT_EQ(h.Text(std::string(popup) + "/Window/Body/ClaimBtn/Text"), c.label);
        }
        EXPECT_TRUE(h.store().Load("GiveRewardEvent_" + Code(0), false));
        EXPECT_TRUE(h.store().Load(Code(0), false));
        // The default of -1 tells a recorded reward of 0 from no record at all, which matters in
        // the two cases that pay nothing.
        EXPECT_EQ(h.store().Load("Raverid", -1.0), c.reward);
        // Reported again: shown again, paid nothing more.
        for (const char* popup : kPopups) h.Find(popup)->SetActive(false);
        // The popups were hidden by hand, so seeing them again proves that the second message was
        // handled. The reward must keep its value: 2e7 stays 2e7 and does not become 4e7.
        GameOver(0);
        EXPECT_TRUE(PopupShown());
        EXPECT_EQ(h.store().Load("Raverid", -1.0), c.reward);
    }
}

TEST_F(EventSceneTest, AnEndOutsideItsSceneOrOfAnotherOccurrenceChangesNothing) {
    h.Load("MainScene");
    struct Case {
        const char* name;
        const char* scene;
        std::vector<State> states;
        size_t ended;
    };
    // Each row misses one condition. Japan ends while the player is in Italy's scene; Italy ends
    // in its own scene while the clock shows Japan; Japan is reported as ended while it still
    // runs. The upcoming index is 0 in all three.
    const Case cases[] = {
        {"another scene", "ItalyEvent", {State::Closed, State::Running}, 0},
        {"not the shown occurrence", "ItalyEvent", {State::Running, State::Closed}, 1},
        {"still running here", "JapanEvent", {State::Running}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClock(c.states, 0);
        Enter(c.scene);
        GameOver(c.ended);
        EXPECT_FALSE(h.Active(kPopups[0]));
        // The cases share one store without a restart, so a record written by an earlier case
        // would also show up here.
        EXPECT_FALSE(h.store().Exists("GiveRewardEvent_" + Code(c.ended)));
        EXPECT_FALSE(h.store().Exists(Code(c.ended)));
    }
    // A shown event the schedule no longer lists reads as no event: the China Town text.
    SetClock({State::Closed}, 0);
    Enter("JapanEvent");
    // Index 3 lies beyond the single listed event. It is changed after SetClock and Enter, so the
    // active name and code still say Japan and the popup opens, but the text falls back.
    Clock().UpcomingEvent = 3;
    GameOver(0);
    EXPECT_EQ(h.Text(std::string(kPopups[0]) + "/Window/Body/Text"), "Thank for playing China Town room");
}

TEST_F(EventSceneTest, TheEndPopupsButtonLeadsHome) {
    h.Load("MainScene");
    SetClock({State::Closed}, 0);
    Enter("JapanEvent");
    GameOver(0);
    // The tap goes to the portrait copy and the next check reads the landscape one, so a single
    // tap has to close both.
    ASSERT_TRUE(h.Click(std::string(kPopups[1]) + "/Window/Body/ClaimBtn"));
    EXPECT_FALSE(h.Active(kPopups[0]));
    EXPECT_EQ(*h.bus().Last("OnStartChangeScene")->payload.AsString(), "MainScene");
    // The popup closes at once but the scene changes later, so the test steps until home is
    // loaded.
    ASSERT_TRUE(h.StepUntil([&] { return h.SceneName() == "MainScene"; }));
}

}  // namespace

}  // namespace scenes_test
