/*
 * Checks the component that downloads the event schedule, asks for the time and derives each
 * event's state and countdown from the two. A refresh runs in a fixed order: a bus message starts
 * the schedule request, its reply starts the time request, and the time reply sets the flags and
 * sends the results. Between refreshes the countdowns fall with the frames, and one that runs out
 * starts the next refresh. Most tests use scripted replies and two separate clocks, the device
 * clock and the frames; the last one runs the real HTTP client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/net/http_client.h"
#include "engine/net/json.h"
#include "engine/net/scripted_http.h"
#include "engine/net/test_http_server.h"
#include "engine/platform/platform.h"
#include "engine/platform/scripted_mediation_ads.h"
#include "engine/platform/scripted_placement_ads.h"
#include "engine/save/save_store.h"
#include "game/economy/timer_singleton.h"
#include "game/worlds/time_online_manager_event.h"
#include "harness/harness.h"

namespace game_test {
namespace {

using game::TimeOnlineManagerEvent;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Keys for the scripted replies; nothing is fetched from them. The time address is set only by the
// test of time errors; otherwise the time comes from the device, under "device:time".
constexpr const char* kSchedule = "https://events.test/schedule.json";
constexpr const char* kTime = "https://time.test/api/ip";

// The document's pattern for a wall-clock time (the harness zone is UTC unless a test sets one).
std::string Wall(engine::SystemTime t, const engine::Clock& zone) {
    // The document holds local times without a zone, so the same zone has to be used here and by
    // the component that reads them.
    const engine::SystemTime local = zone.ToLocal(t);
    const int64_t secs = std::chrono::duration_cast<seconds>(local.time_since_epoch()).count();
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // Takes whole days since 1970. The divisions here round toward zero, so the date is right only
    // for times from 1970 on.
    engine::CivilFromDays(secs / 86400, year, month, day);
    const int64_t inDay = secs % 86400;
    const int hour = static_cast<int>(inDay / 3600);
    char text[32];
    // Twelve-hour clock: 47,100 seconds into the day is hour 13, minute 5, written 01:05PM, while
    // hour 0 becomes 12AM and hour 12 becomes 12PM. Seconds are dropped, which is why the tests
    // place exact dates on whole minutes.
    std::snprintf(text, sizeof text, "%02u/%02u/%04lld %02d:%02d%s", month, day, static_cast<long long>(year),
                  hour % 12 == 0 ? 12 : hour % 12, static_cast<int>(inDay / 60 % 60), hour < 12 ? "AM" : "PM");
    return text;
}

// One event to be written into the schedule. The key is its name in the document, and `on` becomes
// its Start_Event switch.
struct Planned {
    std::string key;
    engine::SystemTime start;
    engine::SystemTime end;
    bool on = true;
};

// Fixture with a scripted platform, one object carrying the timer and the event clock, and a log
// that collects each line for the tests. Tests normally call Boot, set the device clock, Serve a
// schedule and then Refresh.
struct EventClock : ::testing::Test {
    harness::Harness h;
    std::vector<std::string> log;
    engine::Log::Sink previousSink;

    EventClock() {
        // Copies each line, since the view is only lent to the sink for the call.
        previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        // Has to be set before the world loads, so that the first refresh finds the address.
        h.platform().settings().documentAddresses[TimeOnlineManagerEvent::kScheduleSetting] = kSchedule;
        h.Register("World", [](engine::Scene& s) {
            engine::SceneObject& timer = s.CreateObject("GameTimer");
            timer.AddComponent<game::TimerSingleton>();
            timer.AddComponent<TimeOnlineManagerEvent>();
        });
    }
    // The sink points into this fixture, so the old one goes back before the log is destroyed.
    ~EventClock() override { engine::Log::SetSink(std::move(previousSink)); }

    engine::ScriptedHttp& Http() { return *h.platform().scriptedHttp(); }
    TimeOnlineManagerEvent& Clock() { return h.Component<TimeOnlineManagerEvent>("GameTimer"); }
    engine::SystemTime Now() { return h.clock().UtcNow(); }

    void Boot() {
        // Loading alone asks for the time but not for the schedule, so tests count schedule
        // requests from zero after this.
        h.Load("World");
        h.Step(2);  // the start-up time request and its reply
    }
    void Serve(const std::vector<Planned>& events) {
        // Starts as an object so that an empty list is still written as {} and makes a valid
        // document without events.
        engine::Json list = engine::Json::object();
        for (const Planned& e : events) {
            list[e.key] = {{"Starting_Time", Wall(e.start, h.clock())}, {"End_Time", Wall(e.end, h.clock())}, {"Start_Event", e.on}};
        }
        // Replaces the earlier answer for the address, so a test can change the schedule between
        // two refreshes.
        Http().Answer(kSchedule, engine::Json{{"Event_Mafia", list}}.dump());
    }
    // One refresh, to its time reply.
    bool Refresh() {
        // The bus keeps older messages, so the wait is for one more than before. A refresh whose
        // schedule fails sends none and makes this return false.
        const size_t before = h.bus().Count("OnUpdateEventStatus");
        h.engine().GetBus().Send("OnRefreshEventStatus", engine::Payload(0));
        return h.StepUntil([&] { return h.bus().Count("OnUpdateEventStatus") > before; }, 10);
    }
    // Frames of play, with the device clock moving along.
    void Play(double secondsToPlay) {
        // Adding 0.5 rounds to the nearest frame: 4.9 seconds is 294 frames, even if the product
        // comes out a hair below.
        const int frames = static_cast<int>(secondsToPlay * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // Stepping alone leaves the device clock where it is, so both are moved by the same
            // sixtieth of a second. The clock goes first, so that a reply in this frame sees the
            // new time.
            h.AdvanceClock(1.0 / 60.0);
            h.Step();
        }
    }
    size_t ScheduleRequests() {
        size_t n = 0;
        // Compares only the start of the address, because the request adds the play time as a
        // query.
        for (const auto& r : h.platform().scriptedHttp()->requests()) n += r.url.rfind(kSchedule, 0) == 0;
        return n;
    }
    // Event codes in the order sent, with repeats kept, since some tests count how often an end is
    // reported.
    std::vector<std::string> GameOvers() {
        std::vector<std::string> codes;
        for (const auto& r : h.bus().Sent("OnEventGameOver")) codes.push_back(*r.payload.AsString());
        return codes;
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

// Takes one event through upcoming, running, ended and switched off. An event counts to its start,
// then to its end; a switched-off one has no text, no flags and no message, whatever its dates
// say.
TEST_F(EventClock, EachEventsSwitchAndDatesGiveItsStateCountdownAndMessages) {
    struct Case {
        const char* name;
        bool on;
        seconds toStart;
        seconds toEnd;
        bool starting;
        bool ending;
        const char* text;
        bool gameOver;
    };
    const Case cases[] = {
        {"upcoming", true, seconds(90), hours(2), true, false, "00:01:30", false},
        {"running over a day", true, seconds(-60), hours(30), false, true, "30:00:00", false},
        {"ended", true, hours(-3), seconds(-60), false, false, "00:00:00", true},
        {"switched off, would be upcoming", false, seconds(90), hours(2), false, false, "", false},
        {"switched off, would have ended", false, hours(-3), seconds(-60), false, false, "", false},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.bus().Clear();
        // Saved before each case to show that only an ended event removes it.
        h.store().Save("OnActiveEventStart", 1);
        // Dates fall on whole minutes; the clock sits the case's distance before them.
        const engine::SystemTime start = std::chrono::ceil<minutes>(Now() + hours(6));
        // Positive toStart puts the clock before the start, negative after it. Starting six hours
        // ahead keeps the clock moving forward from case to case.
        h.clock().Set(start - c.toStart);
        // The end is the clock's time plus toEnd. For the running case the clock stands at start +
        // 60 seconds and the end is 30 hours later, so the text reads 30:00:00: hours are not
        // wrapped into days.
        Serve({{"Japan_Event", start, start - c.toStart + c.toEnd, c.on}});
        ASSERT_TRUE(Refresh());
        const TimeOnlineManagerEvent& clock = Clock();
        EXPECT_EQ(clock.IsStarting(0), c.starting);
        EXPECT_EQ(clock.IsEnding(0), c.ending);
        EXPECT_EQ(clock.hasActiveEvent, c.starting || c.ending);
        // The flag is passed on to the timer on the same object, so the two must agree.
        EXPECT_EQ(h.Component<game::TimerSingleton>("GameTimer").isActiveEvent, c.starting || c.ending);
        EXPECT_TRUE(clock.isLoaded);
        EXPECT_EQ(clock.TimerText(0), c.text);
        const std::string code = clock.EventNameCode[0];
        EXPECT_EQ(GameOvers(), c.gameOver ? std::vector<std::string>{code} : std::vector<std::string>{});
        EXPECT_EQ(h.store().Exists("OnActiveEventStart"), !c.gameOver);
        // Without an active event the shown name is left out of the check.
        if (c.starting || c.ending) {
            EXPECT_EQ(clock.eventNameActive, "Japan_Event");
            EXPECT_EQ(clock.eventNameActiveCode, code);
        }
    }
}

TEST_F(EventClock, AnUpcomingEventCountsDownAndIsRunningAfterTheRefreshItsStartTriggers) {
    Boot();
    const engine::SystemTime start = std::chrono::ceil<minutes>(Now() + minutes(5));
    h.clock().Set(start - seconds(90));
    Serve({{"Japan_Event", start, start + hours(2)}});
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(Clock().TimerText(0), "00:01:30");
    // 90 - 1.5 = 88.5 seconds remain, and the text drops the fraction: 00:01:28. No further
    // request has been made by then.
    Play(1.5);
    EXPECT_EQ(Clock().TimerText(0), "00:01:28");
    EXPECT_EQ(ScheduleRequests(), 1u);
    // Adds up to 91 seconds, one past the start. The countdown reaches zero, asks for a refresh,
    // and the extra second leaves room for both replies.
    Play(89.5);
    EXPECT_TRUE(Clock().IsEnding(0));
    EXPECT_FALSE(Clock().IsStarting(0));
    EXPECT_EQ(ScheduleRequests(), 2u);
    // Counting to the end now, with a little under two hours left; the comparison stops before the
    // digits that depend on the exact frame.
    EXPECT_EQ(Clock().TimerText(0).substr(0, 4), "01:5");
    EXPECT_TRUE(GameOvers().empty());
}

// Countdowns to a start and to an end compete on equal terms. Japan_Event holds position 0 and
// Italy_Event position 1.
TEST_F(EventClock, TheShownEventHasTheSmallestCountdownAndTheLowerPositionOnATie) {
    Boot();
    const engine::SystemTime now = std::chrono::ceil<minutes>(Now());
    h.clock().Set(now);
    // Running with 8 minutes left beside one starting in 3.
    Serve({{"Japan_Event", now - hours(1), now + minutes(8)}, {"Italy_Event", now + minutes(3), now + hours(5)}});
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(Clock().UpcomingEvent, 1);
    EXPECT_EQ(Clock().eventNameActive, "Italy_Event");

    // Both now have exactly three minutes left, one until its start and one until its end, so only
    // the position can decide.
    Serve({{"Japan_Event", now + minutes(3), now + hours(5)}, {"Italy_Event", now - hours(1), now + minutes(3)}});
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(Clock().UpcomingEvent, 0);
    EXPECT_EQ(Clock().eventNameActive, "Japan_Event");
}

TEST_F(EventClock, AnEndedEventBesideARunningOneStartsNoRefresh) {
    Boot();
    const engine::SystemTime now = std::chrono::ceil<minutes>(Now());
    h.clock().Set(now);
    Serve({{"Japan_Event", now - hours(5), now - hours(1)}, {"Italy_Event", now - hours(1), now + hours(5)}});
    ASSERT_TRUE(Refresh());
    EXPECT_TRUE(Clock().IsEnding(1));
    // The ended event's countdown is already at zero. Taking that for one that has just run out
    // would start a refresh again and again; ten seconds of play must add neither a request nor
    // another end message.
    Play(10.0);
    EXPECT_EQ(ScheduleRequests(), 1u);
    EXPECT_EQ(GameOvers().size(), 1u);
}

// The end is reported twice on purpose of the check: first when the countdown reaches zero, then
// when the refresh it starts finds the event over. Listeners can therefore receive the same code
// twice.
TEST_F(EventClock, ARunningEventThatEndsSendsOneGameOverFromTheCountdownAndOneFromTheReply) {
    Boot();
    const engine::SystemTime end = std::chrono::ceil<minutes>(Now() + minutes(2));
    h.clock().Set(end - seconds(5));
    Serve({{"Japan_Event", end - hours(2), end}});
    ASSERT_TRUE(Refresh());
    const std::string code = Clock().EventNameCode[0];
    Play(4.9);
    EXPECT_TRUE(GameOvers().empty());
    // Moves only the device clock, to 5.1 seconds after the refresh. The frames that follow finish
    // the last tenth of the countdown without moving it, so without this step the time reply would
    // still fall before the end.
    h.AdvanceClock(0.2);
    ASSERT_TRUE(h.StepUntil([&] { return !GameOvers().empty(); }, 20));
    EXPECT_EQ(GameOvers(), std::vector<std::string>{code});
    // Enough frames for the schedule reply, the time request and its reply, which brings the
    // second message.
    h.Step(3);
    EXPECT_EQ(GameOvers(), (std::vector<std::string>{code, code}));
    EXPECT_FALSE(Clock().hasActiveEvent);
    EXPECT_EQ(ScheduleRequests(), 2u);
}

TEST_F(EventClock, TriggersInOneFrameMakeOneRequestAndTheRequestCarriesThePlayTime) {
    // The play time is sent as whole units with the fraction cut off, so 2.5 becomes "?p=2" below.
    h.store().Save("TimeSpentInApp", 2.5f);
    Boot();
    Serve({});
    h.engine().GetBus().Send("OnRefreshEventStatus", engine::Payload(0));
    // The second trigger arrives while the first refresh is still pending and must not add a
    // request.
    h.engine().GetBus().Send("OnRefreshEventStatus", engine::Payload(0));
    h.Step(4);
    EXPECT_EQ(ScheduleRequests(), 1u);
    // The time is asked for last, after the schedule has arrived.
    EXPECT_EQ(Http().requests().back().url, "device:time");
    bool found = false;
    for (const auto& r : Http().requests()) found |= r.url == std::string(kSchedule) + "?p=2";
    EXPECT_TRUE(found);
    EXPECT_EQ(h.bus().Count("OnUpdateEventStatus"), 1u);
    EXPECT_EQ(h.bus().Count("OnFailToRefreshEventStatus"), 1u);  // the start-up reply
    // Only a refresh in progress holds others back; once it has ended, the next trigger makes a
    // new request.
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(ScheduleRequests(), 2u);
}

TEST_F(EventClock, AFailedDownloadOrABadDocumentKeepsTheArraysAndShowsNoEvent) {
    Boot();
    const engine::SystemTime now = std::chrono::ceil<minutes>(Now());
    h.clock().Set(now);
    // A good schedule first, so that there are names, codes and countdowns for the failures to
    // leave alone.
    Serve({{"Japan_Event", now - hours(1), now + hours(5)}, {"Italy_Event", now + hours(6), now + hours(9)}});
    ASSERT_TRUE(Refresh());
    const std::vector<std::string> names = Clock().EventName;
    const std::vector<std::string> codes = Clock().EventNameCode;

    struct Case {
        const char* name;
        // Sets the bad reply; `logged` is a piece of text that must then turn up in the log, so
        // each failure can be told from the others.
        std::function<void()> script;
        const char* logged;
    };
    const Case cases[] = {
        {"download error", [&] { Http().Fail(kSchedule, "Could not resolve host"); }, "Could not resolve host"},
        {"not JSON", [&] { Http().Answer(kSchedule, "<html>"); }, "event schedule"},
        {"a switch as text",
         [&] {
             Http().Answer(kSchedule, R"({"Event_Mafia": {"Japan_Event": {"Starting_Time": "01/04/2027 10:00AM",
                 "End_Time": "03/01/2027 10:00AM", "Start_Event": "yes"}}})");
         },
         "Japan_Event.Start_Event"},
        {"a key that writes another record",
         [&] {
             Http().Answer(kSchedule, R"({"Event_Mafia": {"btnName_Pizza?tag=Level": {"Starting_Time": "01/04/2027 10:00AM",
                 "End_Time": "03/01/2027 10:00AM", "Start_Event": true}}})");
         },
         "btnName_Pizza?tag=Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        h.bus().Clear();
        c.script();
        // Sent by hand, because Refresh waits for a message that a failed schedule does not send.
        h.engine().GetBus().Send("OnRefreshEventStatus", engine::Payload(0));
        h.Step(3);
        EXPECT_FALSE(Clock().hasActiveEvent);
        EXPECT_FALSE(Clock().isSuccessRefresh);
        EXPECT_EQ(Clock().EventName, names);
        EXPECT_EQ(Clock().EventNameCode, codes);
        EXPECT_EQ(h.bus().Count("OnUpdateEventStatus"), 0u);
        EXPECT_TRUE(Logged(c.logged));
        // An event key is used to form names in the save store, so the odd key must be refused
        // before anything is written under it.
        EXPECT_FALSE(h.store().Exists("btnName_Pizza?tag=Level"));
        // No countdown runs while no event shows.
        const double before = Clock().eventCountDown[0];
        Play(1.0);
        EXPECT_EQ(Clock().eventCountDown[0], before);
    }
}

TEST_F(EventClock, ATimeErrorClearsTheFlagsAndIsLogged) {
    h.platform().settings().documentAddresses[TimeOnlineManagerEvent::kTimeSetting] = kTime;
    // Valid JSON with a time in it, but under another field name than the one the component reads.
    Http().Answer(kTime, R"({"datetime": "2026-01-05T10:00:00+00:00"})");
    Boot();
    EXPECT_TRUE(Logged("ERROR: time service: field \"utc_datetime\" is missing"));
    EXPECT_EQ(h.bus().Count("OnFailToRefreshEventStatus"), 1u);
    EXPECT_FALSE(Clock().isLoaded);

    // The same address now answers properly, which also shows that the failed first try does not
    // block later ones.
    Http().Answer(kTime, engine::Json{{"utc_datetime", engine::FormatIsoTime(Now())}}.dump());
    Serve({{"Japan_Event", Now() - hours(1), Now() + hours(5)}});
    ASSERT_TRUE(Refresh());
    EXPECT_TRUE(Clock().IsEnding(0));

    log.clear();
    Http().Fail(kTime, "Connection refused");
    // Still true: the schedule arrived, so the status message is sent even though the time request
    // failed. The flags have to be cleared all the same, as no state can be worked out without the
    // time.
    ASSERT_TRUE(Refresh());
    EXPECT_FALSE(Clock().IsEnding(0));
    EXPECT_FALSE(Clock().hasActiveEvent);
    EXPECT_FALSE(h.Component<game::TimerSingleton>("GameTimer").isActiveEvent);
    EXPECT_TRUE(Logged("ERROR: "));
    EXPECT_TRUE(Logged("Connection refused"));
}

TEST_F(EventClock, GoingAwayClearsTheFlagsAndComingBackRefreshes) {
    Boot();
    const engine::SystemTime now = std::chrono::ceil<minutes>(Now());
    h.clock().Set(now);
    // One minute is left, so the 120 seconds away end the event while the game is paused.
    Serve({{"Japan_Event", now - hours(1), now + minutes(1)}});
    ASSERT_TRUE(Refresh());
    h.Pause();
    // Cleared as soon as the game is paused, before the clock moves.
    EXPECT_FALSE(Clock().IsEnding(0));
    h.AdvanceClock(120.0);
    EXPECT_TRUE(GameOvers().empty());
    EXPECT_EQ(ScheduleRequests(), 1u);
    h.Resume();
    // Coming back does not restore the old flags; they wait for the time reply a few frames later.
    EXPECT_FALSE(Clock().IsEnding(0));
    // Back past the end: the countdown has nothing left to fire, the reply reports the end.
    h.Step(3);
    EXPECT_EQ(ScheduleRequests(), 2u);
    EXPECT_EQ(GameOvers().size(), 1u);  // from the reply: the event has ended
}

// Guards the precision of long countdowns. Eight days are 691,200 seconds, where neighbouring
// float values lie 1/16 second apart; taking off 1/60 would round back to the same value and the
// countdown would stand still.
TEST_F(EventClock, AnEightDayCountdownStillFallsByEveryFrame) {
    Boot();
    const engine::SystemTime start = std::chrono::ceil<minutes>(Now() + hours(8 * 24));
    h.clock().Set(start - hours(8 * 24));
    Serve({{"Japan_Event", start, start + hours(24)}});
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(Clock().TimerText(0), "192:00:00");
    // 600 frames are ten seconds of play. The device clock stays put, so the fall comes from the
    // frames alone.
    h.Step(600);
    EXPECT_NEAR(Clock().eventCountDown[0], 8 * 24 * 3600.0 - 10.0, 0.01);
    EXPECT_EQ(Clock().TimerText(0), "191:59:50");
}

TEST_F(EventClock, CountdownsAcrossADaylightSavingChangeAreTheRealTimeLeft) {
    // The device's zone moves from UTC+1 to UTC+2 at 2027-03-28 01:00 UTC.
    engine::SystemTime change;
    ASSERT_TRUE(engine::ParseIsoTime("2027-03-28T01:00:00Z", change));
    h.clock().SetZoneRule([change](engine::SystemTime t) { return t < change ? seconds(3600) : seconds(7200); });
    // The start, 02:00 on the 29th at UTC+2, is midnight UTC. From 01:00 UTC on the 27th that is
    // 47 hours, although the wall clock shows 48.
    h.clock().Set(change - hours(24));  // 03/27 02:00 on the wall
    Http().Answer(kSchedule, R"({"Event_Mafia": {"Japan_Event": {"Starting_Time": "03/29/2027 02:00AM",
        "End_Time": "04/29/2027 02:00AM", "Start_Event": true}}})");
    Boot();
    ASSERT_TRUE(Refresh());
    // Two days on the wall, one hour less on the clock.
    EXPECT_EQ(Clock().TimerText(0), "47:00:00");
}

// The real client against a local server that never answers.
TEST(EventClockOverHttp, ASilentScheduleServerTimesOutAndEndsTheRefresh) {
    // Declared first and so destroyed last, after the platform and the server.
    harness::Harness h;
    engine_test::TestHttpServer server;
    // The request carries the play time as its query.
    server.SetRoute("/schedule?p=0", [](const engine_test::TestRequest&) {
        engine_test::TestReply reply;
        reply.silent = true;
        return reply;
    });
    engine::PlatformSettings settings = harness::DefaultPlatformSettings();
    settings.documentAddresses[TimeOnlineManagerEvent::kScheduleSetting] = server.Url("/schedule");
    // Only the HTTP client is real; the ads stay scripted, so the schedule request is the one
    // thing that depends on the network.
    auto platform =
        std::make_unique<engine::Platform>(std::make_unique<engine::HttpClient>(), std::make_unique<engine::ScriptedMediationAds>(),
                                           std::make_unique<engine::ScriptedPlacementAds>(), settings);
    // Comes before the world is loaded, so that its components make their requests through this
    // platform.
    platform->AttachTo(h.engine());
    h.Register("World", [](engine::Scene& s) {
        engine::SceneObject& timer = s.CreateObject("GameTimer");
        timer.AddComponent<game::TimerSingleton>();
        // A short limit on the whole request, so that the silent server costs the test 0.3 seconds
        // and not a normal wait.
        timer.AddComponent<TimeOnlineManagerEvent>().totalTimeoutSeconds = 0.3f;
    });
    std::vector<std::string> log;
    auto previous = engine::Log::SetSink([&log](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    h.Load("World");
    auto& clock = h.Component<TimeOnlineManagerEvent>("GameTimer");
    // The request takes real time, which frames alone do not pass, so each step is followed by a
    // short sleep. After 20 seconds it gives up and reports a failure instead of hanging.
    auto stepUntil = [&](const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    // The device's own clock answers through the real client too.
    EXPECT_TRUE(stepUntil([&] { return clock.isLoaded; }));
    h.engine().GetBus().Send("OnRefreshEventStatus", engine::Payload(0));
    h.Step();
    // True while the refresh is under way; the wait below ends when the timeout clears it.
    EXPECT_TRUE(clock.isSuccessRefresh);
    EXPECT_TRUE(stepUntil([&] { return !clock.isSuccessRefresh; })) << "the schedule request never ended";
    EXPECT_FALSE(clock.hasActiveEvent);
    bool timedOut = false;
    // Both pieces must stand in the same line, so a timeout of some other request would not count.
    for (const auto& line : log)
        timedOut |= line.find("event schedule") != std::string::npos && line.find("timed out") != std::string::npos;
    EXPECT_TRUE(timedOut) << ::testing::PrintToString(log);
    // The sink refers to the local log, so it is taken out before that goes out of scope.
    engine::Log::SetSink(std::move(previous));
    // The platform is destroyed before the harness, so it has to leave the engine first.
    platform->Detach();
}

}  // namespace
}  // namespace game_test
