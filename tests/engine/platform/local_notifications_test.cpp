#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/local_notifications.h"

namespace engine_test {

namespace {

namespace fs = std::filesystem;
using engine::DesktopNotifications;
using engine::LocalNotification;
using engine::SystemTime;
using Argv = std::vector<std::string>;

// The ticker and large icon keep their defaults, which the restart test expects to read back from
// the file.
LocalNotification Reminder(int id, double delay, std::string message = "Come back, Boss.") {
    LocalNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = "Idle Empire";
    n.message = std::move(message);
    return n;
}

// A data folder, a clock the test moves, and a spawner that records instead of starting programs.
struct DesktopReminders : ::testing::Test {
    fs::path folder;
    // A fixed start 20000 days after the clock's epoch, so results do not depend on when the test
    // runs.
    SystemTime now = SystemTime{} + std::chrono::hours(24 * 20000);
    std::vector<Argv> spawned;
    bool spawnFails = false;
    std::vector<std::string> logged;
    engine::Log::Sink previous;

    void SetUp() override {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() / ("idle-reminders-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        // The sink points into this fixture, so TearDown has to put the previous one back before
        // the fixture is gone.
        previous = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink(previous);
        fs::remove_all(folder);
    }

    // Each call reads the folder afresh. The clock and spawner look at the fixture when they are
    // called, so a test can change now or spawnFails after opening; the object must therefore not
    // outlive the fixture.
    std::unique_ptr<DesktopNotifications> Open() {
        return std::make_unique<DesktopNotifications>(
            engine::DataFiles(folder), [this] { return now; },
            [this](const Argv& argv) {
                // Recorded before the result is chosen, so the list counts attempts, failed ones
                // included.
                spawned.push_back(argv);
                return spawnFails ? engine::Status::Fail("no notify-send") : engine::Status::Ok();
            });
    }
    // The cast is needed because a count of seconds in floating point does not convert by itself
    // to the clock's whole ticks.
    void Advance(double seconds) { now += std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(seconds)); }
};

TEST_F(DesktopReminders, DueInTheBackgroundIsShownOnceWithPlainArguments) {
    auto reminders = Open();
    reminders->Schedule(Reminder(3, 60.0, "--help; rm -rf ~"));
    Advance(59.0);
    reminders->Poll(now, true);
    EXPECT_TRUE(spawned.empty());
    // Exactly 60 s after scheduling: a reminder is due at its time, not only after it. The second
    // Poll at the same moment shows nothing more.
    Advance(1.0);
    reminders->Poll(now, true);
    reminders->Poll(now, true);
    ASSERT_EQ(spawned.size(), 1u);
    // The texts come after "--", so a message can never read as an option or reach a shell.
    EXPECT_EQ(spawned[0], (Argv{"notify-send", "--app-name=Idle Empire", "--", "Idle Empire", "--help; rm -rf ~"}));
    EXPECT_TRUE(reminders->Pending().empty());
}

TEST_F(DesktopReminders, DueInFrontIsDroppedUnseen) {
    auto reminders = Open();
    reminders->Schedule(Reminder(1, 10.0));
    Advance(11.0);
    reminders->Poll(now, false);
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(reminders->Pending().empty());
    // Now in the background, but the reminder was already used up in front and does not come back.
    reminders->Poll(now, true);
    EXPECT_TRUE(spawned.empty());
}

TEST_F(DesktopReminders, SameIdReplacesAndCancelAllEmpties) {
    auto reminders = Open();
    reminders->Schedule(Reminder(2, 100.0, "first"));
    reminders->Schedule(Reminder(2, 500.0, "second"));
    reminders->Schedule(Reminder(7, 50.0));
    const auto pending = reminders->Pending();
    ASSERT_EQ(pending.size(), 2u);
    // Id 2 comes first although id 7 is due sooner, so the list is not in order of due time. The
    // replacement brings its own delay: due at 500 s, not 100 s.
    EXPECT_EQ(pending[0].notification.id, 2);
    EXPECT_EQ(pending[0].notification.message, "second");
    EXPECT_EQ(pending[0].due, now + std::chrono::seconds(500));
    reminders->CancelAll();
    EXPECT_TRUE(reminders->Pending().empty());
}

TEST_F(DesktopReminders, RestartKeepsFutureEntriesAndDropsPastOnes) {
    {
        auto reminders = Open();
        reminders->Schedule(Reminder(0, 7200.0, "later"));
        reminders->Schedule(Reminder(4, 600.0, "soon"));
        EXPECT_TRUE(fs::exists(folder / DesktopNotifications::kFileName));
    }
    // One hour on, "soon" (600 s) is past, while "later" has 7200 - 3600 = 3600 s left. Its due
    // time is stored as a moment, so a restart does not begin the delay again.
    Advance(3600.0);
    auto reminders = Open();
    const auto pending = reminders->Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.message, "later");
    EXPECT_EQ(pending[0].due, now + std::chrono::seconds(3600));
    EXPECT_EQ(pending[0].notification.ticker, "Ticker");
    EXPECT_EQ(pending[0].notification.largeIcon, "app_icon");
    // The past one was never shown: a phone would have shown it while the game was closed.
    reminders->Poll(now, true);
    EXPECT_TRUE(spawned.empty());
    // Dropping it rewrote the file.
    EXPECT_EQ(Open()->Pending().size(), 1u);
}

TEST_F(DesktopReminders, DamagedFileStartsEmptyAndIsRewritten) {
    // Text that is not JSON, an entry without its fields, and a due time at the largest signed
    // 64-bit number. Those milliseconds would overflow when converted to a clock with finer ticks,
    // so the value has to be refused before that.
    for (const std::string text : {"{not json", "{\"pending\": [{\"id\": 1}]}",
                                   "{\"pending\": [{\"id\": 1, \"due_unix_ms\": "
                                   "9223372036854775807, \"title\": \"t\", \"message\": \"m\"}]}"}) {
        fs::create_directories(folder);
        std::ofstream(folder / DesktopNotifications::kFileName) << text;
        logged.clear();
        auto reminders = Open();
        EXPECT_TRUE(reminders->Pending().empty()) << text;
        ASSERT_EQ(logged.size(), 1u) << text;
        EXPECT_NE(logged[0].find("damaged"), std::string::npos);
        // Scheduling writes a good file over the damaged one; the fresh object below reads its
        // single entry back.
        reminders->Schedule(Reminder(1, 60.0));
        EXPECT_EQ(Open()->Pending().size(), 1u) << text;
    }
}

TEST_F(DesktopReminders, FailedSpawnIsLoggedOnce) {
    spawnFails = true;
    auto reminders = Open();
    reminders->Schedule(Reminder(1, 1.0));
    reminders->Schedule(Reminder(2, 2.0));
    Advance(5.0);
    reminders->Poll(now, true);
    // The first failure does not stop the second reminder from being tried; only the log line is
    // limited to one.
    EXPECT_EQ(spawned.size(), 2u);
    size_t failures = 0;
    for (const std::string& line : logged) failures += line.find("could not be started") != std::string::npos;
    EXPECT_EQ(failures, 1u);
}

TEST(ScriptedReminders, RecordCallsAndShowOnlyInTheBackground) {
    SystemTime now{};
    engine::ScriptedNotifications reminders([&] { return now; });
    reminders.CancelAll();
    reminders.Schedule(Reminder(9, 10.0));
    reminders.Schedule(Reminder(1, -5.0));  // negative delays are due at once
    // At time 0 only id 1 is due and it is shown. Id 9 falls due at 10 s with the game in front,
    // so it leaves the list unshown. Polls do not appear in calls().
    reminders.Poll(now, true);
    now += std::chrono::seconds(10);
    reminders.Poll(now, false);
    EXPECT_EQ(reminders.calls(), (std::vector<std::string>{"cancel all", "schedule 9", "schedule 1"}));
    ASSERT_EQ(reminders.shown().size(), 1u);
    EXPECT_EQ(reminders.shown()[0].id, 1);
    EXPECT_TRUE(reminders.Pending().empty());
}

}  // namespace

}  // namespace engine_test
