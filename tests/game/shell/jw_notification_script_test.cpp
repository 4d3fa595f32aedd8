/*
 * Sends the game to the background under scripted conditions and checks which local reminders are
 * left pending, with what delay and title. Reminders builds the same scene under two names from
 * flags that a test sets before Load; RunPack, RunBoost and Mission then write the timers straight
 * into the components. Pause or Quit makes the script schedule, Pending reads the result against
 * the harness clock, and Resume cancels it. Ids 0 to 11 are positions in the script's two lists,
 * while the starter pack's own single reminder gets an id above 11.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/device/culture.h"
#include "engine/device/device.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/platform.h"
#include "game/common/exploration_clock.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/economy/time_manager.h"
#include "game/services/start_pack_script.h"
#include "game/shell/jw_notification_script.h"
#include "harness/harness.h"

namespace game_test {

namespace {

using game::JwNotificationSCript;

// Is both a component and the clock interface, so it can stand on the exploration object while a
// test sets its answers in runs and left.
struct FakeMission : engine::Component, game::ExplorationClock {
    bool runs = false;
    float left = 0.0f;
    bool MissionRuns() const override { return runs; }
    float MissionSecondsLeft() const override { return left; }
};

// Delays in seconds, indexed by reminder id: 2 and 8 hours, then 1, 3, 7 and 14 days. A 0 marks an
// entry with no fixed delay; ids 2 and 5 to 9 get theirs from the boost, the starter pack or the
// mission clock.
constexpr float kFixed[12] = {7200, 28800, 0, 86400, 259200, 0, 0, 0, 0, 0, 604800, 1209600};

// One world with the reminders on "GameTimer" and, as a test asks, a boost clock, a starter
// pack (before or after the reminders, so it hears the trip out first or last) and a mission.
struct Reminders : ::testing::Test {
    harness::Harness h;
    bool withBoost = false;
    bool withPack = false;
    bool packFirst = true;
    bool withMission = false;

    Reminders() {
        // Build runs at each load and reads the flags then, so changing one after Load has no
        // effect until the next.
        for (const char* scene : {"MainScene", "Las Vegas"}) h.Register(scene, [this](engine::Scene& s) { Build(s); });
    }

    void Build(engine::Scene& s) {
        if (withPack && packFirst)
            s.CreateObject(std::string(game::object_paths::StarterPackManager)).AddComponent<game::StartPackScript>();
        auto& reminders = s.CreateObject(std::string(game::object_paths::GameTimer)).AddComponent<JwNotificationSCript>();
        for (int i = 0; i < 12; ++i) {
            reminders.ShowPopupNotificationMessage.push_back("message " + std::to_string(i));
            reminders.ScheduleNotificationTime.push_back(kFixed[i]);
        }
        if (withPack && !packFirst)
            s.CreateObject(std::string(game::object_paths::StarterPackManager)).AddComponent<game::StartPackScript>();
        if (withBoost) s.CreateObject(std::string(game::object_paths::TimeManager)).AddComponent<game::TimeManager>();
        if (withMission) s.CreateObject(std::string(game::object_paths::Exploration)).AddComponent<FakeMission>();
    }

    // Two frames let the components start before a test overwrites their timers.
    void Load(const char* scene) {
        h.Load(scene);
        h.Step(2);
    }
    // With running false the seconds are still set, which models a pack that has time on it but no
    // offer.
    void RunPack(float secondsLeft, bool running = true) {
        auto& pack = h.Component<game::StartPackScript>(game::object_paths::StarterPackManager);
        pack.startEventTime = running;
        pack.timeEventHolder = secondsLeft;
    }
    void RunBoost(float secondsLeft) {
        auto& boost = h.Component<game::TimeManager>(game::object_paths::TimeManager);
        boost.adMultiplierStatus = true;
        boost.adTimerHolder = secondsLeft;
    }
    FakeMission& Mission() { return h.Component<FakeMission>(game::object_paths::Exploration); }

    // Pending reminders by id: {seconds from now, title}.
    std::map<int, std::pair<double, std::string>> Pending() {
        // Keyed by id, so the ids come out in ascending order and PendingIds can be compared with
        // a sorted list.
        std::map<int, std::pair<double, std::string>> out;
        const engine::SystemTime now = h.clock().UtcNow();
        for (const auto& entry : h.platform().notifications().Pending())
            out[entry.notification.id] = {std::chrono::duration<double>(entry.due - now).count(), entry.notification.title};
        return out;
    }
    std::vector<int> PendingIds() {
        std::vector<int> ids;
        for (const auto& [id, entry] : Pending()) ids.push_back(id);
        return ids;
    }
    const std::string& Product() { return h.engine().GetDevice().app().productName; }
};

TEST_F(Reminders, BackgroundInAnotherWorldSchedulesTheFixedEntries) {
    Load("Las Vegas");
    h.Pause();
    const auto pending = Pending();
    EXPECT_EQ(PendingIds(), (std::vector<int>{0, 1, 3, 4, 10, 11}));
    for (const int i : {0, 1, 3, 4, 10, 11}) {
        EXPECT_DOUBLE_EQ(pending.at(i).first, static_cast<double>(kFixed[i])) << i;
        EXPECT_EQ(pending.at(i).second, Product());
    }
    // Everything pending is cancelled first.
    const auto& calls = h.platform().scriptedNotifications()->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "cancel all");
}

TEST_F(Reminders, ReturnCancelsEveryReminder) {
    withPack = true;
    Load("MainScene");
    RunPack(30 * 3600.0f);
    h.Pause();
    EXPECT_FALSE(Pending().empty());
    h.Resume();
    EXPECT_TRUE(Pending().empty());
}

TEST_F(Reminders, BoostEndAndFourHoursLaterOnlyInTheMainScene) {
    withBoost = true;
    Load("MainScene");
    RunBoost(1000.0f);
    h.Pause();
    auto pending = Pending();
    // The ids are checked before the indexing below, since operator[] would add a missing one as 0
    // seconds.
    ASSERT_TRUE(pending.count(2) && pending.count(5));
    EXPECT_NEAR(pending[2].first, 1000.0, 0.5);
    // 4 hours are 14400 s, so 1000 + 14400 = 15400.
    EXPECT_NEAR(pending[5].first, 15400.0, 0.5);

    // Cancels the first trip's reminders, so what is pending after the second Pause comes from
    // that one.
    h.Resume();
    Load("Las Vegas");
    RunBoost(1000.0f);
    h.Pause();
    pending = Pending();
    EXPECT_FALSE(pending.count(2) || pending.count(5));
}

// Entry 6 comes 3 hours before the pack ends and only in MainScene; entry 7 comes 24 hours before
// it, in either scene. With 30 hours left that gives 27 and 6; with 10 left only entry 6 fits, at
// 7; with 2 left both moments have passed.
TEST_F(Reminders, StarterPackLeadTimes) {
    struct Case {
        const char* scene;
        float left;
        bool running;
        std::vector<int> entries;  // of 6 and 7
        double six, seven;
    };
    const std::vector<Case> cases = {
        {"MainScene", 30 * 3600.0f, true, {6, 7}, 27 * 3600.0, 6 * 3600.0},
        {"MainScene", 2 * 3600.0f, true, {}, 0, 0},
        {"MainScene", 10 * 3600.0f, true, {6}, 7 * 3600.0, 0},
        // Locked or over: the pack's seconds stand at its full length, but no offer runs.
        {"MainScene", 48 * 3600.0f, false, {}, 0, 0},
        {"Las Vegas", 30 * 3600.0f, true, {7}, 0, 6 * 3600.0},
    };
    withPack = true;
    for (const Case& c : cases) {
        Load(c.scene);
        RunPack(c.left, c.running);
        h.Pause();
        auto pending = Pending();
        std::vector<int> entries;
        for (const int id : {6, 7})
            if (pending.count(id)) entries.push_back(id);
        EXPECT_EQ(entries, c.entries) << c.scene << " " << c.left;
        if (pending.count(6)) {
            EXPECT_NEAR(pending[6].first, c.six, 0.5) << c.left;
        }
        if (pending.count(7)) {
            EXPECT_NEAR(pending[7].first, c.seven, 0.5) << c.left;
        }
        h.Resume();
    }
}

TEST_F(Reminders, MissionEndOrNextChallengeDay) {
    withMission = true;
    // Saturday 2027-01-02 18:00 UTC, the local zone UTC.
    h.clock().Set(engine::SystemTime{std::chrono::sys_days{std::chrono::year{2027} / 1 / 2}} + std::chrono::hours(18));
    Load("Las Vegas");
    // A running mission yields entry 8 at its end and leaves entry 9 out; with no mission it is
    // the other way round.
    Mission().runs = true;
    Mission().left = 5000.0f;
    h.Pause();
    auto pending = Pending();
    ASSERT_TRUE(pending.count(8));
    EXPECT_FALSE(pending.count(9));
    EXPECT_NEAR(pending[8].first, 5000.0, 0.5);
    EXPECT_EQ(pending[8].second, "Viru Zarurudevu Finished!");

    h.Resume();
    Mission().runs = false;
    h.Pause();
    pending = Pending();
    ASSERT_TRUE(pending.count(9));
    EXPECT_FALSE(pending.count(8));
    EXPECT_NEAR(pending[9].first, 6 * 3600.0, 0.5);
    EXPECT_EQ(pending[9].second, "Viru Zarurudevu Challenge!");
}

TEST(NextChallengeDay, MidnightOfTheComingWednesdayOrSunday) {
    using namespace std::chrono;
    struct Case {
        year_month_day day;
        int hour;
        double expected;
    };
    // The result has to lie ahead of now: at exactly Sunday 00:00 that midnight no longer counts
    // and the answer is Wednesday, 3 full days on. Likewise Wednesday 18:00 looks on to Sunday, 3
    // days and 6 hours away.
    const std::vector<Case> cases = {
        {year{2027} / 1 / 2, 18, 6 * 3600.0},                  // Saturday: Sunday 00:00
        {year{2026} / 12 / 30, 18, 3 * 86400.0 + 6 * 3600.0},  // Wednesday: Sunday
        {year{2027} / 1 / 3, 0, 3 * 86400.0},                  // Sunday 00:00: Wednesday
        {year{2027} / 1 / 3, 10, 2 * 86400.0 + 14 * 3600.0},
        {year{2026} / 12 / 29, 23, 3600.0},  // Tuesday 23:00
    };
    for (const Case& c : cases) {
        const engine::SystemTime local = engine::SystemTime{sys_days{c.day}} + hours(c.hour);
        EXPECT_DOUBLE_EQ(JwNotificationSCript::SecondsToNextChallengeDay(local), c.expected)
            << static_cast<unsigned>(c.day.day()) << " " << c.hour;
    }
}

TEST_F(Reminders, SingleReminderReadsTheDeviceCulture) {
    Load("Las Vegas");
    h.engine().GetDevice().SetCulture(engine::Culture::German());
    // In German the comma is the decimal sign, so the text means 1800.5 s, checked below as
    // 1800500 ms.
    h.engine().GetBus().Send(game::messages::OnSetupNotificationBusiness, engine::Payload(std::vector<std::string>{"Pack ends", "1800,5"}));
    const auto pending = h.platform().notifications().Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.message, "Pack ends");
    EXPECT_EQ(pending[0].notification.title, Product());
    EXPECT_GE(pending[0].notification.id, 0);
    EXPECT_EQ(pending[0].due - h.clock().UtcNow(), std::chrono::milliseconds(1800500));
    // A delay that is not a number adds nothing, so the count stays 1.
    h.engine().GetBus().Send(game::messages::OnSetupNotificationBusiness, engine::Payload(std::vector<std::string>{"x", "soon"}));
    EXPECT_EQ(h.platform().notifications().Pending().size(), 1u);
}

// The pack's own reminder is sent on the way out too, before or after the list's cancel-all;
// either way it stays pending until the player returns.
TEST_F(Reminders, StarterPackReminderSurvivesTheCancelInBothOrders) {
    withPack = true;
    // packFirst takes effect at the Load in the loop, which rebuilds the scene in the new order.
    for (const bool first : {true, false}) {
        packFirst = first;
        Load("MainScene");
        RunPack(30 * 3600.0f);
        h.Pause();
        // The list has 12 entries with ids 0 to 11, so a higher id belongs to a single reminder.
        std::vector<int> singles;
        for (const int id : PendingIds())
            if (id > 11) singles.push_back(id);
        ASSERT_EQ(singles.size(), 1u) << first;
        // The pack's reminder is due half an hour before its end: 30 - 0.5 = 29.5 hours.
        EXPECT_NEAR(Pending()[singles[0]].first, 29.5 * 3600.0, 0.5) << first;
        h.Resume();
        EXPECT_TRUE(Pending().empty()) << first;
        // A new trip out does not bring back the single of the last one.
        RunPack(0.0f, false);
        // The pack no longer runs, so a single found here could only be the old one scheduled
        // again.
        h.Pause();
        for (const int id : PendingIds()) EXPECT_LE(id, 11) << first;
        h.Resume();
    }
}

TEST_F(Reminders, QuitSchedulesLikeTheBackground) {
    Load("Las Vegas");
    // No Pause comes first, so the quit alone has to schedule the list.
    h.engine().Quit();
    EXPECT_EQ(PendingIds(), (std::vector<int>{0, 1, 3, 4, 10, 11}));
}

}  // namespace

}  // namespace game_test
