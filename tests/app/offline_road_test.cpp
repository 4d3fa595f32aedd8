// The built game played twice by script: hire the first manager and quit; an hour later start
// again, collect the offline offer, and find the cash raised by what was offered.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

namespace {

#if defined(IDLE_APP_BINARY) && defined(IDLE_APP_HAS_SCENES)

// Printed for a path matches the whole path, so this panel's lines don't mix with those of the
// body beneath it.
constexpr const char* kOffline = "OfflineScreen/LandScape/OfflinePanel";
constexpr const char* kOfflineBody = "OfflineScreen/LandScape/OfflinePanel/OfflineEarningSmallBg/Window/Body";

// Gives each test its own temporary folder, where the scripts, the program's output and its save
// data live. Successive Play calls share the data directory, which is how the second run finds the
// manager hired in the first.
class OfflineRoad : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test processes running at once, and the counter separates tests
        // within one process.
        folder = std::filesystem::temp_directory_path() / ("idle-road-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder left by an aborted run could otherwise bring an old
        // save into this test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the program on the folder's save with the clock at `clock`; returns its stdout lines.
    std::vector<std::string> Play(const std::string& name, const std::string& script, const std::string& clock) {
        const std::filesystem::path file = folder / (name + ".script");
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the program starts.
        std::ofstream(file) << script;
        const std::filesystem::path out = folder / (name + ".out");
        const std::string command = std::string(IDLE_APP_BINARY) + " --headless --data-dir " + (folder / "data").string() + " --clock " +
                                    clock + " --script " + file.string() + " >" + out.string() + " 2>" +
                                    (folder / (name + ".err")).string();
        const int status = std::system(command.c_str());
        // WEXITSTATUS has meaning only after a normal exit, hence the order. EXPECT is used
        // because ASSERT needs a function returning void; after a failure Play still returns
        // whatever lines were printed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " failed";
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The values printed for a key or a path, in order.
    static std::vector<std::string> Printed(const std::vector<std::string>& lines, const std::string& what) {
        std::vector<std::string> values;
        // Including " = " makes the key match in full: a line for "a/b" is not taken for "a".
        const std::string prefix = what + " = ";
        for (const std::string& line : lines) {
            // rfind with position 0 tests only the start of the line, so a key appearing later in
            // it doesn't count.
            if (line.rfind(prefix, 0) == 0) values.push_back(line.substr(prefix.size()));
        }
        return values;
    }

    std::filesystem::path folder;
};

TEST_F(OfflineRoad, AnHourAwayWithAManagerRaisesTheCashByTheOffer) {
    if (!std::filesystem::exists(IDLE_APP_BINARY)) GTEST_SKIP() << "idle-empire is not built";
    // The money is sent before the clicks so that the hire can be paid for. The second run's offer
    // depends on this manager being in the save.
    const std::vector<std::string> first = Play("first",
                                                "wait 6\n"
                                                "scene\n"
                                                "send OnIncrementMoney double:1000\n"
                                                "click MainScreen/LandScape/WorldView/MenuBtn\n"
                                                "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Managers\n"
                                                "click ManagersScreen/LandScape/ManagersPanel/Window/Window/Body/Lists/Managers/Scroll/"
                                                "Content/Manager0/HireBtn\n"
                                                "save btnName_Miner?tag=HasManager\n"
                                                "wait 2\n"
                                                "quit\n",
                                                "2026-01-05T10:00:00Z");
    // Stops here if the hire wasn't saved, since the offline checks below would then fail for a
    // misleading reason.
    ASSERT_EQ(Printed(first, "btnName_Miner?tag=HasManager"), std::vector<std::string>{"true"});

    const std::string body = kOfflineBody;
    // The watch comes before the wait so that a reward event sent during startup is printed. Cash
    // is saved on both sides of the collect click with no wait between, because income arriving
    // there would be counted as part of the offer. The clock starts exactly one hour after the
    // first run's, and the expected 3600 s is that gap, with the first run's own waits not
    // subtracted.
    const std::vector<std::string> second = Play("second",
                                                 "watch OnCheckReward\n"
                                                 "wait 8\n"
                                                 "active " +
                                                     std::string(kOffline) +
                                                     "\n"
                                                     "print " +
                                                     body +
                                                     "/TimeText\n"
                                                     "save TotalMoney_MainScene\n"
                                                     "click " +
                                                     body +
                                                     "/Buttons/CollectBtn\n"
                                                     "save TotalMoney_MainScene\n"
                                                     "active " +
                                                     std::string(kOffline) + "\n",
                                                 "2026-01-05T11:00:00Z");
    // The panel is asked for twice: open before collecting, closed afterwards.
    EXPECT_EQ(Printed(second, kOffline), (std::vector<std::string>{"true", "false"}));
    EXPECT_EQ(Printed(second, body + "/TimeText"), std::vector<std::string>{"You were offline for 01:00:00"});

    // "OnCheckReward doubles:[reward,seconds]"
    double reward = 0.0;
    // strtod stops at the comma, so "[72,3600]" would give 72. If several events were printed the
    // last one counts; if none was, reward stays 0 and the check below fails. That check allows
    // 1e-9, so the widened float matters: 720 * 0.1f is about 72.000001, which plain 72 would
    // miss.
    for (const std::string& line : second) {
        const std::string prefix = "OnCheckReward doubles:[";
        if (line.rfind(prefix, 0) == 0) reward = std::strtod(line.c_str() + prefix.size(), nullptr);
    }
    // A tenth of the first card's profit of $1 for every 5 s of the hour.
    EXPECT_NEAR(reward, 3600.0 / 5.0 * static_cast<double>(0.1f), 1e-9);
    const std::vector<std::string> cash = Printed(second, "TotalMoney_MainScene");
    // Both saves must have printed before they are indexed.
    ASSERT_EQ(cash.size(), 2u);
    // Compares the rise and not the balance, so the cash left from the first run needn't be known.
    EXPECT_NEAR(std::strtod(cash[1].c_str(), nullptr) - std::strtod(cash[0].c_str(), nullptr), reward, 1e-9);
}

#endif

}  // namespace

}  // namespace app_test
