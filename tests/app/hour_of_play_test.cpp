// The built game plays an hour by script: five cards opened and managed, a few levels bought on
// the way. The save it ends with is the game's arithmetic over 216,000 frames; the frame loop, the
// layouts and the price loop may get faster, but these entries must not move.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace app_test {

namespace {

#if defined(IDLE_APP_BINARY) && defined(IDLE_APP_HAS_SCENES)

constexpr const char* kScript = R"(wait 6
send OnIncrementMoney double:1e9
frames 3
send OnUnlocked_Button_Miner int:0
send OnUnlocked_Button_ETH int:0
send OnUnlocked_Button_DodgeCoin int:0
send OnUnlocked_Button_BTCCash int:0
send OnUnlocked_Button_LiteCoin int:0
frames 3
send OnHireManagerMiner int:0
send OnHireManagerETH int:0
send OnHireManagerDodgeCoin int:0
send OnHireManagerBTCCash int:0
send OnHireManagerLiteCoin int:0
wait 600
send OnUpgrade_Button_Miner int:0
send OnUpgrade_Button_ETH int:0
wait 600
send OnUpgrade_Button_Miner int:0
send OnUpgrade_Button_LiteCoin int:0
wait 2400
save TotalMoney_MainScene
save TotalLifeTimeEarning_MainScene
save btnName_Miner?tag=Level
save btnName_ETH?tag=Level
save btnName_DodgeCoin?tag=Level
save btnName_BTCCash?tag=Level
save btnName_LiteCoin?tag=Level
save btnName_LiteCoin?tag=HasManager
quit
)";

TEST(HourOfPlay, EndsWithTheSameCashLevelsAndLifetimeEarnings) {
    if (!std::filesystem::exists(IDLE_APP_BINARY)) GTEST_SKIP() << "idle-empire is not built";
    static std::atomic<int> counter{0};
    const auto folder =
        std::filesystem::temp_directory_path() / ("idle-hour-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "hour.script") << kScript;
    const std::string command = std::string(IDLE_APP_BINARY) + " --headless --seed 7 --clock 2026-01-05T10:00:00Z --data-dir " +
                                (folder / "data").string() + " --script " + (folder / "hour.script").string() + " >" +
                                (folder / "out").string() + " 2>" + (folder / "err").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::ifstream(folder / "err").rdbuf();

    std::map<std::string, std::string> saved;
    std::ifstream out(folder / "out");
    for (std::string line; std::getline(out, line);) {
        const size_t eq = line.find(" = ");
        if (eq != std::string::npos) saved[line.substr(0, eq)] = line.substr(eq + 3);
    }
    std::filesystem::remove_all(folder);
    const std::map<std::string, std::string> expected = {
        // A new boss starts with no cash, so the hour ends 5 below the run recorded with $5 to start.
        {"TotalMoney_MainScene", "1003417325.7404001"},
        {"TotalLifeTimeEarning_MainScene", "1003659313"},
        {"btnName_Miner?tag=Level", "3"},
        {"btnName_ETH?tag=Level", "2"},
        {"btnName_DodgeCoin?tag=Level", "1"},
        {"btnName_BTCCash?tag=Level", "1"},
        {"btnName_LiteCoin?tag=Level", "2"},
        {"btnName_LiteCoin?tag=HasManager", "true"},
    };
    EXPECT_EQ(saved, expected);
}

#endif

}  // namespace

}  // namespace app_test
