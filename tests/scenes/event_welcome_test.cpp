// The main scene's welcome, side button and the Empire popup's events tab, driven by the event
// clock on "GameTimer" from a scripted schedule.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/json.h"
#include "engine/net/scripted_http.h"
#include "engine/platform/platform.h"
#include "engine/save/save_store.h"
#include "game/common/event_list.h"
#include "game/worlds/business_manager_script_new.h"
#include "game/worlds/event_welcome_script.h"
#include "game/worlds/time_online_manager_event.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {
namespace {

using game::EventWelcomeScript;
using game::TimeOnlineManagerEvent;
using std::chrono::hours;

// The address the fixture puts into the settings and the scripted replies are keyed by, so both
// sides must use this one constant.
constexpr const char* kSchedule = "https://events.test/schedule.json";
// Index 0 is the landscape copy of the events tab and index 1 the portrait one. Tests pass this
// index to Entry, and the label path inside an entry depends on it too.
constexpr const char* kTabs[] = {"EmpireScreen/LandScape/EmpirePanel/Window/Window/Body/EventsPanel",
                                 "EmpireScreen/Portrait/EmpirePanelPort/Window/Window/Body/EventsPanel"};
constexpr const char* kSideButton = "EventWelcomeScreen/MainLandScape/Launcher";

// The document's pattern for a UTC instant (the harness zone is UTC).
std::string Wall(engine::SystemTime t) {
    // Whole seconds since 1970. The divisions below split them into day and time of day, which
    // holds for instants from 1970 on.
    const int64_t secs = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    engine::CivilFromDays(secs / 86400, year, month, day);
    // The remainder is taken first, then the hour: 13:05 gives hour 13 and prints as 01:05PM,
    // while hour 0 prints as 12 with AM.
    const int hour = static_cast<int>(secs % 86400 / 3600);
    char text[32];
    // The pattern has no seconds, so an instant is cut down to its minute. A served time can
    // therefore lie up to 59 seconds before the computed one, which is why tests compare hours and
    // minutes only.
    std::snprintf(text, sizeof text, "%02u/%02u/%04lld %02d:%02d%s", month, day, static_cast<long long>(year),
                  hour % 12 == 0 ? 12 : hour % 12, static_cast<int>(secs / 60 % 60), hour < 12 ? "AM" : "PM");
    return text;
}

// Where an event's window lies relative to the harness clock at the time of serving. Off keeps the
// window of an upcoming event and clears only its switch.
enum class Shape { Upcoming, Running, Ended, Off };

struct EventWelcomeTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    // Set in the constructor, before a test loads its first scene, so the clock finds the scripted
    // address when it starts.
    EventWelcomeTest() { h.platform().settings().documentAddresses[TimeOnlineManagerEvent::kScheduleSetting] = kSchedule; }

    // One entry per shape, keyed by the five keys in order (or the given keys).
    void Serve(const std::vector<Shape>& shapes, std::vector<std::string> keys = {}) {
        // Read once, so all windows of one document are measured from the same instant.
        const engine::SystemTime now = h.clock().UtcNow();
        // Made an object explicitly, so that an empty shape list still goes out as an object
        // without entries.
        engine::Json list = engine::Json::object();
        for (size_t i = 0; i < shapes.size(); ++i) {
            // A missing key falls back to the built-in one at the same position, so shapes beyond
            // the built-in events need keys of their own.
            const std::string key = i < keys.size() ? keys[i] : std::string(game::events::kEvents[i].key);
            // The default window is upcoming, staggered by position: entry 0 starts in 2 hours,
            // entry 1 in 3, entry 4 in 6. The earliest listed upcoming event is thus the next one.
            engine::SystemTime start = now + hours(2 + static_cast<int>(i));
            engine::SystemTime end = start + hours(48);
            // Running began an hour ago and is staggered at its end instead: entry 0 has 30 hours
            // left, entry 1 has 31.
            if (shapes[i] == Shape::Running) start = now - hours(1), end = now + hours(30 + static_cast<int>(i));
            if (shapes[i] == Shape::Ended) start = now - hours(50), end = now - hours(2);
            list[key] = {{"Starting_Time", Wall(start)}, {"End_Time", Wall(end)}, {"Start_Event", shapes[i] != Shape::Off}};
        }
        // This only scripts the reply. A loaded scene shows the new document after Refresh or
        // another Home.
        h.platform().scriptedHttp()->Answer(kSchedule, engine::Json{{"Event_Mafia", list}}.dump());
    }
    // Home, settled past the restore question, with the clock's first refresh answered.
    void Home(bool settled = true) {
        // Passing false only leaves the flag unsaved. A flag from an earlier call stays in the
        // store unless the test deletes it.
        if (settled) h.store().Save("OnShowRestorDataPopup", 1);
        // Cleared before the load, so the wait below sees only an update from this visit, and
        // later counts in a test start here.
        h.bus().Clear();
        h.Load("MainScene");
        ASSERT_TRUE(h.StepUntil([this] { return h.bus().Count("OnUpdateEventStatus") > 0; }, 60 * 5));
        h.Step(2);
    }
    // Asks the clock for the schedule again without reloading the scene, and returns once its
    // update has gone out and one more frame has run.
    void Refresh() {
        // The bus keeps earlier updates, so the wait must look for a count above this one and not
        // merely above zero.
        const size_t before = h.bus().Count("OnUpdateEventStatus");
        h.engine().GetBus().Send("OnRefreshEventStatus", engine::Payload(0));
        ASSERT_TRUE(h.StepUntil([&] { return h.bus().Count("OnUpdateEventStatus") > before; }, 10));
        h.Step();
    }
    // Opens the popup through its script and selects panel 1, the events tab, so that clicks can
    // reach the buttons inside it.
    void OpenEventsTab() {
        auto& rooms = h.Component<game::BusinessManagerScriptNew>("BusinessManager");
        rooms.OnOpenBusinessPopup();
        rooms.OnChangePanel(1);
    }
    EventWelcomeScript& Welcome() { return h.Component<EventWelcomeScript>("BusinessManager"); }
    TimeOnlineManagerEvent& Clock() { return h.Component<TimeOnlineManagerEvent>("GameTimer"); }
    // Reads the landscape and portrait copies together. They must agree: with one shown and one
    // hidden, all is false and any is true, and the expectation fails. An empty list fails as
    // well, since all stays true and any false.
    bool WelcomeShown() {
        bool all = true;
        bool any = false;
        for (const auto& copy : Welcome().WelcomeScreenEvent) {
            const bool shown = copy.root.Get() && copy.root.Get()->activeSelf();
            all = all && shown;
            any = any || shown;
        }
        EXPECT_EQ(all, any) << "the two copies differ";
        return all;
    }
    // True only if no copy is hidden or lacks its root, so a false result means at least one copy
    // is off. Unlike WelcomeShown, it does not demand that the copies agree.
    bool SideShown() {
        bool all = true;
        for (const auto& copy : Welcome().eventBtn) all = all && copy.root.Get() && copy.root.Get()->activeSelf();
        return all;
    }
    // Shown by its own flag (the popup around it may be closed).
    bool Shown(const std::string& path) {
        // A wrong path is reported as a failure and then reads as hidden, so a negative check
        // cannot pass silently on a misspelt name.
        engine::SceneObject* object = h.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->activeSelf();
    }
    // Builds the path of an entry or, with a part, of an object below it: tab 1 with Italy_Event
    // and Content/Label ends in EventsPanel/Entries/Italy_Event/Content/Label.
    std::string Entry(int tab, const std::string& key, const std::string& part = "") {
        return std::string(kTabs[tab]) + "/Entries/" + key + (part.empty() ? "" : "/" + part);
    }
};

// The greeting is remembered under the event's own key. The table shows that either the saved
// restore flag or one of tutorial flags 9 to 11 opens the way, and that an attempt held back saves
// nothing, so the greeting can still come later.
TEST_F(EventWelcomeTest, GreetsOncePerKeyOnlyOnceTheRestoreQuestionIsSettledOrTheTutorialIsFarEnough) {
    struct Case {
        const char* name;
        bool settled;
        std::vector<bool> tutorial;  // empty: no flags saved
        bool greeted;
    };
    const std::vector<bool> none(14, false);
    // Copies the all-false flags and raises a single one, so each case shows what that flag does
    // by itself.
    auto only = [&](size_t flag) {
        std::vector<bool> flags = none;
        flags[flag] = true;
        return flags;
    };
    const Case cases[] = {
        {"fresh install", false, {}, false},       {"restore settled", true, {}, true},         {"tutorial flag 8", false, only(8), false},
        {"tutorial flag 9", false, only(9), true}, {"tutorial flag 10", false, only(10), true}, {"tutorial flag 11", false, only(11), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives the scene loads within this test. Without these deletions the first
        // greeting would silence the following cases, and the restore flag would settle them.
        h.store().DeleteKey("Japan_Event");
        h.store().DeleteKey("OnShowRestorDataPopup");
        h.store().DeleteKey("TotalTutorial");
        if (!c.tutorial.empty()) h.store().Save("TotalTutorial", c.tutorial);
        Serve({Shape::Running, Shape::Ended});
        Home(c.settled);
        EXPECT_EQ(WelcomeShown(), c.greeted);
        EXPECT_EQ(h.store().Exists("Japan_Event"), c.greeted);
        if (c.greeted) {
            EXPECT_EQ(h.store().Load("Japan_Event", 0), 1);
            EXPECT_EQ(h.Text("EventWelcomeScreen/LandScape/WelcomePanel/WelcomePopup/Window/Body/Message"), Welcome().EventMessage[0]);
        }
    }
    // Back home, and at a later occurrence of the same event: no second greeting.
    Home();
    // The last case greeted, so its saved key is still there.
    EXPECT_FALSE(WelcomeShown());
    // Thirty days on, the newly served window lies around the new time. Only the stored key
    // connects it with the first occurrence.
    h.clock().Set(h.clock().UtcNow() + hours(24 * 30));
    Serve({Shape::Running});
    Home();
    EXPECT_FALSE(WelcomeShown());
}

// The five shapes land on Japan, Italy, ElectionDebate, Russia and Chinatown in that order, so one
// document covers the running, upcoming, ended and switched-off states in both tabs.
TEST_F(EventWelcomeTest, EachEntryShowsClosedStartingOrRunningWithItsCountdownAndADisabledOneIsHidden) {
    Serve({Shape::Running, Shape::Upcoming, Shape::Ended, Shape::Off, Shape::Upcoming});
    Home();
    for (int tab = 0; tab < 2; ++tab) {
        SCOPED_TRACE(kTabs[tab]);
        // The portrait entries nest their label one level deeper.
        const char* label = tab == 0 ? "Content/Label" : "Content/Texts/Label";
        EXPECT_TRUE(Shown(Entry(tab, "Japan_Event", "Content/Action/EnterBtn")));
        EXPECT_FALSE(Shown(Entry(tab, "Japan_Event", "Content/Action/Locked")));
        EXPECT_EQ(h.Text(Entry(tab, "Japan_Event", label)), "Ends in\n" + Clock().TimerText(0));
        // The first 8 characters are the caption and its line break, the next 5 the time. Of the
        // 30 hours served, a little has passed, so 29:59 is left.
        EXPECT_EQ(h.Text(Entry(tab, "Japan_Event", label)).substr(0, 13), "Ends in\n29:59");
        EXPECT_FALSE(Shown(Entry(tab, "Italy_Event", "Content/Action/EnterBtn")));
        EXPECT_TRUE(Shown(Entry(tab, "Italy_Event", "Content/Action/Locked")));
        EXPECT_EQ(h.Text(Entry(tab, "Italy_Event", "Content/Action/Locked/Text")), "OPEN SOON");
        EXPECT_EQ(h.Text(Entry(tab, "Italy_Event", label)), "Starts in\n" + Clock().TimerText(1));
        // Entry 1 starts 3 hours after serving, hence 02:59 once some frames have run.
        EXPECT_EQ(h.Text(Entry(tab, "Italy_Event", label)).substr(0, 15), "Starts in\n02:59");
        // Ended but switched on: closed, still listed.
        EXPECT_TRUE(Shown(Entry(tab, "ElectionDebate_Event")));
        EXPECT_EQ(h.Text(Entry(tab, "ElectionDebate_Event", label)), "Event is \nClosed");
        EXPECT_FALSE(Shown(Entry(tab, "Russia_Event")));
        EXPECT_TRUE(Shown(Entry(tab, "Chinatown_Event")));
    }
}

TEST_F(EventWelcomeTest, ADisabledEventHidesItsEntriesWhicheverOfTheFiveItIs) {
    for (size_t off = 0; off < game::events::kEvents.size(); ++off) {
        const std::string key(game::events::kEvents[off].key);
        SCOPED_TRACE(key);
        std::vector<Shape> shapes(5, Shape::Upcoming);
        // The other four stay upcoming, so a hidden entry can only come from the one switch that
        // is off.
        shapes[off] = Shape::Off;
        Serve(shapes);
        // Entries hidden stay hidden until the scene loads again, so the second load shows this
        // document alone.
        Home();
        Home();
        for (size_t i = 0; i < game::events::kEvents.size(); ++i) {
            for (int tab = 0; tab < 2; ++tab) {
                EXPECT_EQ(Shown(Entry(tab, std::string(game::events::kEvents[i].key))), i != off) << i << " in tab " << tab;
            }
        }
    }
}

// One button changes its role with the event's state: before the start it leads to the welcome,
// during the event straight into its scene. The second half swaps the document under the loaded
// scene to show the change without a reload.
TEST_F(EventWelcomeTest, TheSideButtonCountsDownToTheNextEventAndEntersARunningOne) {
    Serve({Shape::Upcoming});
    Home();
    ASSERT_TRUE(SideShown());
    EXPECT_EQ(h.Text(std::string(kSideButton) + "/Timer"), "Next Event\n" + Clock().TimerText(0));
    EXPECT_EQ(h.Text("EventWelcomeScreen/LandScape/WelcomePanel/WelcomePopup/Window/Body/GoBtn/Text"), "Start In\n" + Clock().TimerText(0));
    EXPECT_EQ(Clock().TimerText(0).substr(0, 5), "01:59");
    // Closed first, so that the welcome seen after the click is known to come from the click.
    Welcome().OnCloseEvent();
    ASSERT_TRUE(h.Click(kSideButton));
    EXPECT_TRUE(WelcomeShown()) << "a starting event's button opens the welcome";
    EXPECT_EQ(h.bus().Count("OnStartChangeScene"), 0u);

    Serve({Shape::Running});
    Refresh();
    EXPECT_EQ(h.Text(std::string(kSideButton) + "/Timer"), "Enter NOW!");
    EXPECT_EQ(Welcome().eventBtn[0].icon.Get()->sprite(), Welcome().eventIconBtn[0]);
    ASSERT_TRUE(h.Click(kSideButton));
    // Entering leaves three traces: the scene change request, the scene name saved under the
    // event's code, and the launch report.
    EXPECT_EQ(*h.bus().Last("OnStartChangeScene")->payload.AsString(), "JapanEvent");
    EXPECT_EQ(h.store().Load("HasEnterEvent_" + Clock().eventNameActiveCode, std::string()), "JapanEvent");
    EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Business:Launch:JapanEvent");
}

TEST_F(EventWelcomeTest, AnEntrysEnterButtonEntersItsOwnEventAndSavesItsCode) {
    // Italy runs while Japan, starting sooner, is the upcoming one.
    Serve({Shape::Upcoming, Shape::Running});
    Home();
    // The active event is Japan even though Italy is running, so an entry that used the active
    // event instead of its own position would enter the wrong scene.
    ASSERT_EQ(Clock().eventNameActive, "Japan_Event");
    OpenEventsTab();
    ASSERT_TRUE(h.Click(Entry(1, "Italy_Event", "Content/Action/EnterBtn")));
    EXPECT_EQ(*h.bus().Last("OnStartChangeScene")->payload.AsString(), "ItalyEvent");
    EXPECT_EQ(h.store().Load("HasEnterEvent_" + Clock().EventNameCode[1], std::string()), "ItalyEvent");
    // Position 0 belongs to Japan. A saved value there would mean that the entry had used the
    // active event's code.
    EXPECT_FALSE(h.store().Exists("HasEnterEvent_" + Clock().EventNameCode[0]));
}

TEST_F(EventWelcomeTest, OfflineOnlyTheNoticeChangesAndItsButtonHidesIt) {
    Serve({Shape::Running, Shape::Upcoming});
    Home();
    EXPECT_FALSE(Shown(std::string(kTabs[0]) + "/NetworkError"));
    const bool enterBefore = Shown(Entry(0, "Japan_Event", "Content/Action/EnterBtn"));
    // The probe fails from now on; the next status update finds the game offline.
    h.platform().scriptedHttp()->Fail(h.platform().settings().probeUrl, "offline");
    // Gives the failing probe time to be noticed before the next update is requested.
    h.StepSeconds(4.0f);
    // Online, this document would hide both entries. Offline it must have no effect, which makes
    // it the proof that only the notice changes.
    Serve({Shape::Off, Shape::Off});
    Refresh();
    for (const char* tab : kTabs) EXPECT_TRUE(h.Find(std::string(tab) + "/NetworkError")->activeSelf()) << tab;
    OpenEventsTab();
    EXPECT_EQ(Shown(Entry(0, "Japan_Event", "Content/Action/EnterBtn")), enterBefore);
    EXPECT_TRUE(h.Find(Entry(0, "Japan_Event"))->activeSelf()) << "a switch turned off offline hides nothing";
    // The button is pressed in the portrait copy, and the notice must go in both.
    ASSERT_TRUE(h.Click(std::string(kTabs[1]) + "/NetworkError/Content/CloseBtn"));
    for (const char* tab : kTabs) EXPECT_FALSE(h.Find(std::string(tab) + "/NetworkError")->activeSelf()) << tab;
}

// The script keeps a position into the schedule, and a later document can be shorter than that
// position. Position 4 against a list of two has to read as no event in each handler that uses it.
TEST_F(EventWelcomeTest, AnUpcomingPositionTheScheduleNoLongerListsReadsAsNoEvent) {
    // The upcoming event is the fifth; then a shorter document where both listed events ended.
    Serve({Shape::Ended, Shape::Ended, Shape::Ended, Shape::Ended, Shape::Running});
    Home();
    // The position is zero-based and is also set for a running event, as here.
    ASSERT_EQ(Clock().UpcomingEvent, 4);
    Serve({Shape::Ended, Shape::Ended});
    Refresh();
    EXPECT_FALSE(Clock().HasUpcomingEvent());
    // The handlers are called directly, since the buttons that lead to them may be hidden in this
    // state.
    Welcome().OnCloseEventBtn();
    Welcome().OnOpenBtnEvent();
    Welcome().OnOpenEventPopup();
    EXPECT_FALSE(SideShown());
    h.Step(2);
    EXPECT_EQ(h.Text(std::string(kSideButton) + "/Timer"), "Event Ended");
    // An unknown key at the shown position: no welcome, icon 0, the last entered scene.
    Serve({Shape::Running}, {"Extra_Event"});
    Refresh();
    Welcome().OnOpenEventPopup();
    Welcome().OnOpenBtnEvent();
    EXPECT_EQ(Welcome().eventBtn[0].icon.Get()->sprite(), Welcome().eventIconBtn[0]);
    Welcome().OnGoToEventScene();
    EXPECT_EQ(*h.bus().Last("OnStartChangeScene")->payload.AsString(), "JapanEvent");
}

TEST_F(EventWelcomeTest, GoToEventOpensTheEmpirePopupOnItsEventsTab) {
    Serve({Shape::Running});
    Home();
    ASSERT_TRUE(WelcomeShown());
    // Pressed in the portrait copy, while the checks below also cover the landscape popup and both
    // tabs.
    ASSERT_TRUE(h.Click("EventWelcomeScreen/Portrait/WelcomePanelPort/WelcomePopup/Window/Body/GoBtn"));
    EXPECT_FALSE(WelcomeShown());
    EXPECT_FALSE(SideShown());
    EXPECT_TRUE(h.Find("EmpireScreen/LandScape/EmpirePanel")->activeSelf());
    for (const char* tab : kTabs) EXPECT_TRUE(h.Find(tab)->activeSelf()) << tab;
}

TEST_F(EventWelcomeTest, HomePaysTheEndRewardsOnceAsTheyGrow) {
    struct Case {
        double raverid;  // the running total the end popups left
        double paid;     // what home pays at this start
    };
    // The order matters, as each row builds on what the previous one left paid: 20 million is paid
    // in full, the same total again pays nothing, and 30 million pays only the 10 million of
    // growth.
    const Case cases[] = {{20e6, 20e6}, {20e6, 0.0}, {30e6, 10e6}, {30e6, 0.0}};
    Serve({});
    // A first visit before any reward is saved gives the cash against which the rows measure their
    // gains.
    h.Load("MainScene");
    double cash = h.store().Load("TotalMoney_MainScene", 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raverid);
        h.store().Save("Raverid", c.raverid);
        h.Load("MainScene");
        const double now = h.store().Load("TotalMoney_MainScene", 0.0);
        // Compared exactly, so any other income saved during the load would fail here as well.
        EXPECT_EQ(now - cash, c.paid);
        EXPECT_EQ(h.store().Load("RaveridPaid", 0.0), c.raverid);
        cash = now;
    }
}

}  // namespace
}  // namespace scenes_test
