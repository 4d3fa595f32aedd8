// Analytics kept on the machine: the JSON-lines file, its rotation and a failing folder; the
// scripted services; the readiness answers a script steers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/json.h"
#include "engine/platform/local_analytics.h"
#include "engine/platform/platform.h"
#include "engine/platform/scripted_analytics.h"
#include "engine/platform/scripted_hosted_services.h"
#include "harness/harness.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;
using engine::AnalyticsParameter;
using engine::LocalAnalytics;

// A file that does not exist gives an empty list, so a caller can check the count without testing
// for the file first.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Gives each test its own folder path and collects the log lines written meanwhile. The folder is
// not created here, so a test can put something else at that path.
struct LocalAnalyticsTest : ::testing::Test {
    fs::path folder;
    std::vector<std::string> log;
    engine::Log::Sink previous;

    LocalAnalyticsTest() {
        static int counter = 0;
        // The process id keeps test programs that run side by side apart, and the counter does so
        // for the tests within one program.
        folder = fs::temp_directory_path() / ("idle-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        // The sink writes into this fixture, so it must be taken out before the fixture goes. The
        // old sink is kept for that, and the line is copied because a string_view does not own its
        // text.
        previous = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~LocalAnalyticsTest() override {
        // Runs before the members are destroyed, so the sink never sees a dead log list.
        engine::Log::SetSink(std::move(previous));
        std::error_code ec;
        // The overload with an error code does not throw, which matters inside a destructor.
        fs::remove_all(folder, ec);
    }
    // A fixed clock makes the lines fully predictable, so they can be compared as whole texts.
    static engine::SystemTime At() {
        engine::SystemTime t;
        EXPECT_TRUE(engine::ParseIsoTime("2026-01-05T10:00:00Z", t));
        return t;
    }
};

TEST_F(LocalAnalyticsTest, EachEventIsOneLineWrittenAtThePollAndAtTheEnd) {
    {
        // 1 << 20 is 1,048,576 bytes, far more than three events need, so rotation plays no part
        // in this test.
        LocalAnalytics analytics(1 << 20, [] { return At(); });
        analytics.SetDataFolder(folder);
        analytics.LogEvent("FinishWatchingAds", {{"Adviser", 1.0}, {"RoomName", std::string("New York")}});
        analytics.CustomEvent("Ads - OstravelRewardShow");
        EXPECT_FALSE(fs::exists(folder / LocalAnalytics::kFileName)) << "written once a frame, not per event";
        analytics.Poll();
        ASSERT_EQ(Lines(folder / LocalAnalytics::kFileName).size(), 2u);
        // No poll follows this event; leaving the block destroys the service, and that has to
        // write it.
        analytics.Transaction("com.example.pack1", 0.99, "USD");
    }
    const std::vector<std::string> lines = Lines(folder / LocalAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 3u) << "the last frame's events are written when the service goes";
    // Parameters are written as a list of name and value pairs, which keeps the order in which
    // they were given.
    EXPECT_EQ(
        lines[0],
        R"({"at":"2026-01-05T10:00:00Z","service":"hosted","event":"FinishWatchingAds","params":[["Adviser",1.0],["RoomName","New York"]]})");
    EXPECT_EQ(lines[1], R"({"at":"2026-01-05T10:00:00Z","service":"engine","event":"Ads - OstravelRewardShow","params":[]})");
    EXPECT_EQ(
        lines[2],
        R"({"at":"2026-01-05T10:00:00Z","service":"engine","event":"transaction","params":[["productId","com.example.pack1"],["price",0.99],["currency","USD"]]})");
}

TEST_F(LocalAnalyticsTest, PastItsBoundTheFileMovesAsideAndEveryLineStaysWhole) {
    // A line here takes a little over 120 bytes. The 3 lines of one frame fit into 600 bytes but
    // those of two frames do not, so 12 frames pass the bound many times over.
    constexpr uintmax_t kBound = 600;
    LocalAnalytics analytics(kBound, [] { return At(); });
    analytics.SetDataFolder(folder);
    int written = 0;
    for (int frame = 0; frame < 12; ++frame) {
        // Several events a frame, with texts that JSON must escape.
        for (int i = 0; i < 3; ++i) {
            // The running number sits inside quotes and is followed by a line break. Unescaped,
            // the quotes would spoil the JSON and the break would cut the event into two lines.
            analytics.LogEvent("TrackingTap",
                               {{"Tap \"" + std::to_string(written++) + "\"\n", 1.0}, {"RoomName", std::string("Las Vegas")}});
        }
        analytics.Poll();
    }
    const std::vector<std::string> current = Lines(folder / LocalAnalytics::kFileName);
    const std::vector<std::string> rotated = Lines(folder / LocalAnalytics::kRotatedName);
    ASSERT_FALSE(rotated.empty());
    ASSERT_FALSE(current.empty());
    for (const fs::path& file : {folder / LocalAnalytics::kFileName, folder / LocalAnalytics::kRotatedName}) {
        EXPECT_LE(fs::file_size(file), kBound) << file;
    }
    std::vector<int> seen;
    // The rotated file holds the older events, so it is read first to get the numbers in rising
    // order.
    for (const auto* lines : {&rotated, &current}) {
        for (const std::string& line : *lines) {
            const engine::Result<engine::Json> json = engine::ParseJson(line, "analytics line");
            ASSERT_TRUE(json.ok()) << json.message();
            const std::string name = (*json)["params"][0][0].get<std::string>();
            // The name starts with the five characters Tap, space and quote. For event 12 the rest
            // begins with 12 and a quote, where stoi stops.
            seen.push_back(std::stoi(name.substr(5)));
        }
    }
    // The two files hold the newest events, in order, without a gap.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] + 1);
    // 12 frames of 3 events give the numbers 0 to 35, so the last line must be number 35. The
    // earliest events may be gone, which is why the first number is not checked.
    EXPECT_EQ(seen.back(), written - 1);
}

TEST_F(LocalAnalyticsTest, AFolderThatCannotBeWrittenIsLoggedOnceWithoutTheParameters) {
    // A file where the folder should be: nothing can be created inside it, even as root.
    fs::create_directories(folder.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // service tries the path.
    std::ofstream(folder) << "not a folder";
    LocalAnalytics analytics(1 << 20);
    analytics.SetDataFolder(folder);
    // 30 failing writes in a row must give a single log line, not one per frame.
    for (int frame = 0; frame < 30; ++frame) {
        analytics.LogEvent("add_payment_info", {{"receipt", std::string("secret-receipt")}, {"Count", 1.0}});
        analytics.Poll();
    }
    EXPECT_EQ(analytics.pendingLines(), 0u) << "the lines of a failed write are dropped";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("analytics"), std::string::npos) << log[0];
    // The log may say that writing failed, but must not repeat what the events contained.
    EXPECT_EQ(log[0].find("secret-receipt"), std::string::npos) << log[0];

    // Once the folder works again, writing goes on, and a later failure is logged anew.
    fs::remove(folder);
    // This successful write ends the run of failures, so the failure further down counts as a new
    // one and brings the log to 2 lines.
    analytics.CustomEvent("Unlocked - Pizza");
    analytics.Poll();
    EXPECT_EQ(Lines(folder / LocalAnalytics::kFileName).size(), 1u);
    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    analytics.CustomEvent("Unlocked - Pizza");
    analytics.Poll();
    EXPECT_EQ(log.size(), 2u);
    fs::remove(folder);
}

TEST(LocalPlatformAnalytics, TheDesktopPlatformWritesIntoTheEnginesDataFolder) {
    // Declared outside the block so that the data folder can still be read after the platform is
    // gone.
    harness::Harness h;
    {
        auto platform = engine::Platform::CreateLocal(h.engine());
        platform->AttachTo(h.engine());
        platform->analytics().LogEvent("Devices", {{"desk-1", 1.0}});
        platform->engineAnalytics().CustomEvent("Unlocked - Pizza");
        h.Step();  // the platform's poll writes them
        EXPECT_EQ(Lines(h.dataFolder() / LocalAnalytics::kFileName).size(), 2u);
        // No step follows, so this third line can come only from the platform's end.
        platform->analytics().LogEvent("Devices", {{"desk-1", 1.0}});
    }
    EXPECT_EQ(Lines(h.dataFolder() / LocalAnalytics::kFileName).size(), 3u) << "written when the platform goes at quit";
}

// Taking the new events moves a mark forward but removes nothing: the full list still has all 3
// events after they were handed out.
TEST(ScriptedAnalytics, RecordsBothServicesInOrderAndHandsOutWhatIsNew) {
    engine::ScriptedAnalytics analytics;
    analytics.LogEvent("Devices", {{"desk-1", 1.0}, {"RoomName", std::string()}});
    analytics.CustomEvent("Unlocked - Pizza");
    EXPECT_EQ(analytics.TakeNew().size(), 2u);
    analytics.LogEvent("Devices", {{"desk-1", 1.0}});
    const std::vector<engine::AnalyticsEvent> fresh = analytics.TakeNew();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].service, engine::AnalyticsService::Hosted);
    EXPECT_TRUE(analytics.TakeNew().empty());
    ASSERT_EQ(analytics.events().size(), 3u);
    // The event from the engine's service stands between the two hosted ones, so both services
    // share one list in call order.
    EXPECT_EQ(analytics.events()[1], (engine::AnalyticsEvent{engine::AnalyticsService::Engine, "Unlocked - Pizza", {}}));
    EXPECT_EQ(analytics.Named(engine::AnalyticsService::Hosted, "Devices").size(), 2u);
}

TEST(ScriptedReadiness, AScriptSteersTheNextAnswerOnly) {
    struct Case {
        const char* word;
        // Empty means that the callback must not run at all.
        std::optional<engine::DependencyStatus> first;
    };
    const Case cases[] = {
        {"ready", engine::DependencyStatus::Available},
        {"unavailable", engine::DependencyStatus::UnavailableOther},
        {"never", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        auto platform = engine::Platform::CreateScripted();
        ASSERT_TRUE(platform->ScriptNextReadiness(c.word));
        std::vector<engine::DependencyStatus> answers;
        platform->hosted().CheckAndFixDependencies([&](engine::DependencyStatus s) { answers.push_back(s); });
        // More polls than one answer needs, to show that an answer comes once and that "never"
        // stays silent.
        for (int i = 0; i < 5; ++i) platform->Poll();
        EXPECT_EQ(answers.size(), c.first ? 1u : 0u);
        if (c.first && !answers.empty()) {
            EXPECT_EQ(answers[0], *c.first);
        }
        // The second check has no script and must answer as available, even after a first check
        // that was never answered.
        platform->hosted().CheckAndFixDependencies([&](engine::DependencyStatus s) { answers.push_back(s); });
        platform->Poll();
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.back(), engine::DependencyStatus::Available) << "later checks are ready";
    }
    auto platform = engine::Platform::CreateScripted();
    // A word it does not know is refused by the return value.
    EXPECT_FALSE(platform->ScriptNextReadiness("maybe"));
    // The sign-in's own word for it sets the same answer.
    ASSERT_TRUE(platform->ScriptNextSignIn("not-ready"));
    std::optional<engine::DependencyStatus> answer;
    platform->hosted().CheckAndFixDependencies([&](engine::DependencyStatus s) { answer = s; });
    platform->Poll();
    EXPECT_EQ(answer, engine::DependencyStatus::UnavailableOther);
}

}  // namespace
}  // namespace engine_test
