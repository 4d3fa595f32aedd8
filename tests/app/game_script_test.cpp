// Whole-game roads driven the way a tester would: the built program, headless, from a script.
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

#if defined(IDLE_APP_BINARY) && defined(IDLE_APP_HAS_SCENES)
namespace {

// Gives each test a folder of its own and a way to run the built game in it. Play writes the
// script, starts the program through the shell and leaves what it printed in out and err, which
// the test then compares. The save lives in the folder's data directory and survives from one Play
// to the next within a test, so a second Play is a restart of the same install unless the test
// deletes that directory or names another.
class GameScript : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body does not run, so a build without the
        // game reports skipped tests instead of failed ones.
        if (!std::filesystem::exists(IDLE_APP_BINARY)) GTEST_SKIP() << "idle-empire is not built";
        // The counter separates the tests of one process and the process id separates processes,
        // so tests run in parallel do not share a save.
        static std::atomic<int> counter{0};
        folder =
            std::filesystem::temp_directory_path() / ("idle-gamescript-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left by an earlier run is emptied first;
        // an old save would change what the script sees.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the script on the game's own scenes; returns the exit status, fills `out` and `err`.
    int Play(const std::string& script, const std::string& extraArgs = "") {
        const auto file = folder / "play.txt";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the program that reads the file is started.
        std::ofstream(file) << script;
        // The clock is fixed so that times in the output can be compared as text. extraArgs comes
        // after the standard flags, and tests rely on that to replace them: a second --clock or
        // --data-dir later on the line takes the place of the first.
        const std::string command = std::string(IDLE_APP_BINARY) + " --headless --clock 2026-01-05T10:00:00Z --data-dir " +
                                    (folder / "data").string() + " --script " + file.string() + " " + extraArgs + " >" +
                                    (folder / "out").string() + " 2>" + (folder / "err").string();
        const int status = std::system(command.c_str());
        // Both texts are replaced by each Play, so a test that compares two runs has to copy the
        // first one's output before starting the second.
        out = Read("out");
        err = Read("err");
        // The value from system is a wait status and not the exit code itself. If the shell did
        // not exit normally the result is -1, which matches neither the 0 of a finished script nor
        // the 1 of a failed line.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Takes a file name inside the test's folder and returns the whole text with its line breaks;
    // a file that cannot be opened reads as an empty string.
    std::string Read(const char* name) const {
        std::ifstream in(folder / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path folder;
    std::string out, err;
};

TEST_F(GameScript, ABossBuysLasVegasCutsItsOpeningWithALaunchVideoAndTravelsThereAndBack) {
    constexpr const char* kRooms = "EmpireScreen/LandScape/EmpirePanel/Window/Window/Body/BusinessPanel";
    // A std::string is needed because the script below is joined with +, which does not work
    // between two plain string literals.
    const std::string rooms(kRooms);
    // The buy is followed through to the end: cash first, then the unlock, a video that shortens
    // the opening, time away that finishes it, and the trip there and back. "ads complete" has to
    // come before the click that starts a video, as it sets how the video will end. The steps that
    // print are print, save, active and scene, and each adds one line to the output.
    ASSERT_EQ(Play("wait 6\n"
                   // The menu shows the Empire once the tutorial has reached the buy mode.
                   "send OnCloseTutorial int:8\n"
                   "send OnStartChangeScene string:MainScene\n"
                   "wait 6\n"
                   "send OnIncrementMoney double:2e9\n"
                   "click MainScreen/LandScape/WorldView/MenuBtn\n"
                   "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Empire\n"
                   "print " +
                   rooms +
                   "/Cards/Room0/Content/Label\n"
                   "click " +
                   rooms +
                   "/Cards/Room0/Content/UnlockBtn\n"
                   "save OpenLasVegas\n"
                   "ads complete\n"
                   "wait 1\n"
                   "print " +
                   rooms +
                   "/WatchBtn/Text\n"
                   "click " +
                   rooms +
                   "/WatchBtn\n"
                   "print LaunchPopupLand/LaunchPopup/LookingToLunch/MessageText\n"
                   "print " +
                   rooms +
                   "/Cards/Room0/Content/Label\n"
                   "click LaunchPopupLand/LaunchPopup/LookingToLunch/WatchBtn\n"
                   "wait 3\n"
                   "print " +
                   rooms +
                   "/Cards/Room0/Content/Label\n"
                   "save LaunchTimeAds\n"
                   "click LaunchPopupLand/LaunchPopup/LookingToLunch/CloseBtn\n"
                   "pause\n"
                   "clock +30000\n"
                   "resume\n"
                   "wait 1\n"
                   "save OpenLasVegas\n"
                   "active " +
                   rooms +
                   "/Cards/Room0/Content/GoBtn\n"
                   "click " +
                   rooms +
                   "/Cards/Room0/Content/GoBtn\n"
                   "wait 6\n"
                   "scene\n"
                   "print CanvasLandscape/TopBar/Cash/Row/Value\n"
                   "click Generators/LandScape/Miner/buyBtn\n"
                   "wait 2\n"
                   "print CanvasLandscape/TopBar/Cash/Row/Value\n"
                   "click MainScreen/LandScape/WorldView/MenuBtn\n"
                   "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Empire\n"
                   "click " +
                   rooms +
                   "/Cards/Room2/Content/GoBtn\n"
                   "wait 6\n"
                   "scene\n"
                   "save OpenLasVegas\n"),
              0)
        << err;
    std::istringstream lines(out);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    // The checks below go by index, so the count is asserted first. A step added to the script
    // that prints something shifts the indexes after it.
    ASSERT_EQ(printed.size(), 14u) << out;
    const std::string label = rooms + "/Cards/Room0/Content/Label = ";
    EXPECT_EQ(printed[0], label + "1 Billion");
    // 21600 seconds are the six hours of the opening, read from the save right after the unlock.
    EXPECT_EQ(printed[1], "OpenLasVegas = 21600");
    EXPECT_EQ(printed[2], rooms + "/WatchBtn/Text = Watch & Launch");
    EXPECT_EQ(printed[3], "LaunchPopupLand/LaunchPopup/LookingToLunch/MessageText = You have 5 more ads you can watch today!");
    // Three hours shorter, give or take the seconds the video took.
    ASSERT_EQ(printed[4].substr(0, label.size()), label);
    // An ASSERT, because the substr calls below start at the label's length and throw if the line
    // is shorter than that.
    ASSERT_EQ(printed[5].substr(0, label.size()), label);
    // Turns the HH:MM:SS after the label into seconds by fixed positions 0, 3 and 6: "05:59:58"
    // gives 5 * 3600 + 59 * 60 + 58 = 21598.
    const auto seconds = [&label](const std::string& line) {
        const std::string t = line.substr(label.size());
        return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
    };
    EXPECT_EQ(printed[4].substr(label.size()), "05:59:58");
    // From 21598, less 10800 for the video and 3 for the wait, 10795 is expected, which is
    // 02:59:55. One second either way is allowed for where the frames fall.
    EXPECT_NEAR(seconds(printed[5]), seconds(printed[4]) - 10800 - 3, 1);
    // The popup offered 5 more videos before the click, so one watched leaves 4.
    EXPECT_EQ(printed[6], "LaunchTimeAds = 4");
    // The time away opened it.
    EXPECT_EQ(printed[7], "OpenLasVegas = 0");
    // GoBtn is checked as active before the script clicks it, and the 30000 seconds away are what
    // made it so: they are more than the roughly 10795 still left.
    EXPECT_EQ(printed[8], rooms + "/Cards/Room0/Content/GoBtn = true");
    EXPECT_EQ(printed[9], "Las Vegas");
    EXPECT_EQ(printed[10], "CanvasLandscape/TopBar/Cash/Row/Value = $5");
    EXPECT_EQ(printed[11], "CanvasLandscape/TopBar/Cash/Row/Value = $6.33");
    EXPECT_EQ(printed[12], "MainScene");
    EXPECT_EQ(printed[13], "OpenLasVegas = 0");
}

TEST_F(GameScript, TheGameStartsAtTheStudioSplashAndOpensTheFirstWorld) {
    ASSERT_EQ(Play("scene\n"
                   "wait 2\n"
                   "scene\n"
                   "wait 14\n"
                   "scene\n"
                   "print CanvasLandscape/TopBar/Cash/Row/Value\n"),
              0)
        << err;
    EXPECT_EQ(out.substr(0, out.find('\n')), "<none>");
    // The three lines are matched as one piece, so nothing may be printed between them: the splash
    // after 2 seconds, the world after 16, and its cash at zero.
    EXPECT_NE(out.find("sabelton_SplashScreen\nMainScene\nCanvasLandscape/TopBar/Cash/Row/Value = $0\n"), std::string::npos) << out;
}

TEST_F(GameScript, ABoostVideoWatchedToTheEndStartsTheBoostAndCountsTowardTheDailyLimit) {
    // The watches are set before the wait so that no event is missed. "ads complete" stands ahead
    // of the WatchBtn click because the video's outcome must be known by the time it is asked for.
    ASSERT_EQ(Play("watch OnUseAdsLimit\n"
                   "watch OnStartAdMultiplierTime\n"
                   "watch OnSetAdMultiplier\n"
                   "wait 16\n"
                   "click BoostPopup/MainLandScape/Launcher\n"
                   "frames 1\n"
                   "ads complete\n"
                   "click BoostPopup/LandScape/BoostPanel/Window/Window/Body/WatchBtn\n"
                   "wait 3\n"
                   "print BoostPopup/LandScape/BoostPanel/Window/Window/Body/Remaining\n"),
              0)
        << err;
    // The whole output is compared, so a second boost event, or one in another order, fails the
    // test as well.
    EXPECT_EQ(out,
              "OnUseAdsLimit int:0\n"
              "OnStartAdMultiplierTime int:0\n"
              "OnSetAdMultiplier double:2\n"
              "BoostPopup/LandScape/BoostPanel/Window/Window/Body/Remaining = You have 5 more ad bonuses that you can use today\n");
}

TEST_F(GameScript, LeavingWithTheBoostRunningSetsItsRemindersAndComingBackClearsThem) {
    // The same boost as in the test before, then the list of reminders is printed three times: in
    // play, after pause and after resume. Only the middle one should hold any.
    ASSERT_EQ(Play("wait 16\n"
                   "click BoostPopup/MainLandScape/Launcher\n"
                   "frames 1\n"
                   "ads complete\n"
                   "click BoostPopup/LandScape/BoostPanel/Window/Window/Body/WatchBtn\n"
                   "wait 3\n"
                   "notifications\n"
                   "pause\n"
                   "notifications\n"
                   "resume\n"
                   "notifications\n"),
              0)
        << err;
    const size_t away = out.find("notification 0 in 7200 s ");
    ASSERT_NE(away, std::string::npos) << out;
    // Nothing but the empty list may come before reminder 0, which shows that the reminders are
    // set by the pause and not by the start of the boost.
    EXPECT_EQ(out.substr(0, away), "no notifications\n");
    // The boost's end and four hours after it, as the boost popup counts its time down.
    const size_t end = out.find("notification 2 in ");
    const size_t later = out.find("notification 5 in ");
    ASSERT_NE(end, std::string::npos) << out;
    ASSERT_NE(later, std::string::npos) << out;
    // 18 is the length of "notification 2 in ", so stol starts at the digits and stops at the
    // space before the unit. The same offset fits reminder 5, whose number is also one digit.
    const long endIn = std::stol(out.substr(end + 18));
    // 14400 seconds are four hours. Only the difference is fixed, so the exact second at which the
    // boost began does not matter.
    EXPECT_EQ(std::stol(out.substr(later + 18)), endIn + 14400) << out;
    EXPECT_GT(endIn, 0);
    // The leading line break makes this a full line of its own, so the last listing must be the
    // empty one.
    EXPECT_TRUE(out.ends_with("\nno notifications\n")) << out;
}

TEST_F(GameScript, ASkippedBoostVideoCountsButPaysNothing) {
    ASSERT_EQ(Play("watch OnUseAdsLimit\n"
                   "watch OnStartAdMultiplierTime\n"
                   "wait 16\n"
                   "click BoostPopup/MainLandScape/Launcher\n"
                   "frames 1\n"
                   "ads skip\n"
                   "click BoostPopup/LandScape/BoostPanel/Window/Window/Body/WatchBtn\n"
                   "wait 3\n"),
              0)
        << err;
    // OnStartAdMultiplierTime is watched too, and its absence from the exact output is the proof
    // that a skipped video starts no boost.
    EXPECT_EQ(out, "OnUseAdsLimit int:0\n");
}

TEST_F(GameScript, AFreshBossIsGuidedToTheBuyModeThenTurnsTheSoundOffAndOpensTheLinks) {
    constexpr const char* kBody = "SettingsScreen/LandScape/SettingsPanel/Window/Window/Body";
    // The walk through the tutorial in the landscape copy. 100000 of cash is sent before the
    // level, the second business and the manager are bought, and the frames between the clicks
    // give the game time to react to one step before the next. The portrait objects are queried as
    // well, which shows that both copies move on together.
    const std::string guided =
        "wait 12\n"
        "sounds\n"
        "active Tutorial/LandScape/Panel/Step0\n"
        "click Generators/LandScape/Miner/buyBtn\n"
        "save TotalTutorial\n"
        "send OnIncrementMoney double:100000\n"
        "frames 3\n"
        "click Generators/LandScape/Miner/upBtn\n"
        "frames 3\n"
        "click Generators/LandScape/ETH/lockObj\n"
        "frames 3\n"
        "click MainScreen/LandScape/WorldView/MenuBtn\n"
        "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Managers\n"
        "click ManagersScreen/LandScape/ManagersPanel/Window/Window/Body/Lists/Managers/Scroll/Content/Manager0/HireBtn\n"
        "active Tutorial/Portrait/PanelPort/Step8\n"
        "active MainScreen/LandScape/WorldView/MultiplierBtn\n"
        "active MainScreen/Portrait/WorldViewPort/MultiplierBtnPort\n"
        "click ManagersScreen/LandScape/ManagersPanel/Window/Window/Close\n"
        "wait 1\n"
        "sounds\n";
    // The std::string around the first literal is what lets the pointer kBody be appended with +.
    const std::string settings = std::string(
                                     "click MainScreen/LandScape/WorldView/MenuBtn\n"
                                     "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Settings\n"
                                     "click ") +
                                 kBody +
                                 "/SoundRow/SoundBtn\n"
                                 "save SoundCheck_1MainScene\n"
                                 "sounds\n"
                                 "click " +
                                 kBody +
                                 "/Links/privacy\n"
                                 "click " +
                                 kBody +
                                 "/Links/contactus\n"
                                 "links\n"
                                 "click SettingsScreen/LandScape/SettingsPanel/Window/Window/Close\n"
                                 "click Generators/LandScape/Miner/upBtn\n"
                                 "sounds\n";
    ASSERT_EQ(Play(guided + settings), 0) << err;
    // Each sounds step lists what was started since the step before and not a running total: the
    // counts go 1, 7, 4 and 2. A click added to either script therefore changes the list that
    // follows it. TotalTutorial has its first entry true and the rest false because it is saved
    // straight after the first purchase.
    EXPECT_EQ(out,
              "sounds 1\nmusic music_main\n"
              "Tutorial/LandScape/Panel/Step0 = true\n"
              "TotalTutorial = [true,false,false,false,false,false,false,false,false,false,false,false,false,false]\n"
              "Tutorial/Portrait/PanelPort/Step8 = true\n"
              "MainScreen/LandScape/WorldView/MultiplierBtn = true\n"
              "MainScreen/Portrait/WorldViewPort/MultiplierBtnPort = true\n"
              // Seven taps within half a second of the scene's first click: the settings' source
              // stays silent, the persistent tap sounds on each.
              "sounds 7\nclip tap\nclip tap\nclip tap\nclip tap\nclip tap\nclip tap\nclip tap\n"
              "SoundCheck_1MainScene = 2\n"
              // The menu and its Settings entry, a second later: both sources.
              "sounds 4\nclip tap\nclip click\nclip tap\nclip click\n"
              "links 2\nlink https://www.example.com/idle-empire/privacy\n"
              "link mailto:support@example.com?subject=Feedback%20for%20Idle%20Empire&body=message\n"
              // With the sound off only the persistent tap sounds.
              "sounds 2\nclip tap\nclip tap\n")
        << out;
}

TEST_F(GameScript, TapCannotReachTheCardsUnderTheOpeningOverlayButClickStillPresses) {
    // A few seconds into the first world the overlay still covers it.
    EXPECT_EQ(Play("wait 6\n"
                   "scene\n"
                   "tap Generators/LandScape/Miner/buyBtn\n"),
              1);
    // What was printed before the failing line is kept, so the scene name is still there although
    // the run ended with status 1.
    EXPECT_EQ(out, "MainScene\n");
    EXPECT_NE(err.find("line 3: button 'Generators/LandScape/Miner/buyBtn' is covered by 'LoadingOverlay/LandScape"), std::string::npos)
        << err;
    ASSERT_EQ(Play("wait 6\n"
                   "click Generators/LandScape/Miner/buyBtn\n"
                   "frames 2\n"
                   "tree Generators/LandScape/Miner/buyBtn\n"),
              0)
        << err;
    // interactable=false is the sign that the click was taken: the card is now running its cycle
    // and its button is locked. Only the first line is compared, since tree may go on to list what
    // lies under the button.
    EXPECT_EQ(out.substr(0, out.find('\n')), "Generators/LandScape/Miner/buyBtn active=true interactable=false") << out;
}

TEST_F(GameScript, TapRunsACardOnceTheOverlayIsGoneAndTreeSaysWhatClickWillFind) {
    // 12 seconds are enough for the overlay to go, against the 6 of the test above. The last wait
    // of 1.5 seconds covers the card's one-second cycle, so its payment is printed before the
    // script ends.
    ASSERT_EQ(Play("wait 12\n"
                   "watch OnIncrementMoney\n"
                   "tap Generators/LandScape/Miner/buyBtn\n"
                   "frames 2\n"
                   "tree Generators/LandScape/Miner/buyBtn\n"
                   "wait 1.5\n"),
              0)
        << err;
    EXPECT_EQ(out.substr(0, out.find('\n')), "Generators/LandScape/Miner/buyBtn active=true interactable=false") << out;
    EXPECT_NE(out.find("OnIncrementMoney double:1\n"), std::string::npos) << out;
    // The running card's button takes no press, as the tree says.
    EXPECT_EQ(Play("wait 12\n"
                   "tap Generators/LandScape/Miner/buyBtn\n"
                   "frames 2\n"
                   "click Generators/LandScape/Miner/buyBtn\n"),
              1);
    EXPECT_NE(err.find("line 4: button 'Generators/LandScape/Miner/buyBtn' is not interactable"), std::string::npos) << err;
}

TEST_F(GameScript, TapsAndACashMilestoneAreAnalyticsEventsKeptOnTheMachine) {
    // Three prints cut the run into parts: before the tap, after the tap, and after the cash
    // milestone.
    ASSERT_EQ(Play("analytics ready\n"
                   "wait 17\n"
                   "scene\n"
                   "analytics print\n"
                   "tap Generators/LandScape/Miner/buyBtn\n"
                   "analytics print\n"
                   "send OnIncrementMoney double:2e9\n"
                   "wait 121\n"
                   "analytics print\n"),
              0)
        << err;
    EXPECT_NE(out.find("MainScene\nanalytics "), std::string::npos) << out;
    EXPECT_NE(out.find(R"({"service":"hosted","event":"Devices",)"), std::string::npos) << out;
    // The tap comes in the print after it, before the tutorial step it closes.
    const size_t tapPrint = out.find("analytics ", out.find("MainScene\nanalytics ") + 20);
    // tapPrint is the header of the second print: "MainScene" with its line break and "analytics "
    // make 20 characters, so the search starts past the first header. The tap must be the line
    // right after it. The left side searches from the start of the output, so a tap reported too
    // early fails too.
    EXPECT_EQ(out.find(R"({"service":"hosted","event":"TrackingTap","params":[["OnGeneratorBtnBuy",1.0],["RoomName","New York"]]})"),
              out.find('\n', tapPrint) + 1)
        << out;
    EXPECT_NE(out.find(R"("event":"User_Cash_Achievements")"), std::string::npos) << out;
    // 2e9 of cash is far past 100 thousand, and the event still carries a count of 1.
    EXPECT_NE(out.find(R"(["Room_Name","New York"],["User_Reach_100Thousand",1.0],["Count",1.0]]})"), std::string::npos) << out;

    // Hosted services that never answer: the splash still leads into the game, after the wait.
    ASSERT_EQ(Play("analytics never\n"
                   "wait 12\n"
                   "scene\n"
                   "wait 20\n"
                   "scene\n"),
              0)
        << err;
    // After 12 seconds the splash is still waiting for the services; 20 seconds later the world is
    // open.
    EXPECT_NE(out.find("sabelton_SplashScreen\nMainScene\n"), std::string::npos) << out;
    EXPECT_NE(err.find("Could not resolve all Firebase dependencies: TimedOut"), std::string::npos) << err;
}

// Counts the lines that begin with the prefix; rfind from position 0 does not find it further
// along the line. The purchase tests use it to show that an event came exactly once, which a plain
// find cannot tell.
size_t CountLines(const std::string& text, const std::string& prefix) {
    size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

TEST_F(GameScript, ADiamondPackPaysItsDiamondsAndReportsThePurchase) {
    // The bus event is watched from the start, but the price is printed before the purchase, so it
    // is the first line of the output.
    ASSERT_EQ(Play("watch OnGA_BusinessEvent\n"
                   "wait 16\n"
                   "click MainScreen/LandScape/WorldView/MenuBtn\n"
                   "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Shop\n"
                   "wait 3\n"
                   "print ShopScreen/LandScape/ShopPanel/Window/Window/Body/Packs/Pack3/Column/BuyBtn/Text\n"
                   "click ShopScreen/LandScape/ShopPanel/Window/Window/Body/Packs/Pack3/Column/BuyBtn\n"
                   "frames 2\n"
                   "save TotalGold\n"
                   "print CanvasLandscape/TopBar/Diamonds/Row/Value\n"),
              0)
        << err;
    // One purchase must be reported once; a second report would count the sale double.
    EXPECT_EQ(CountLines(out, "OnGA_BusinessEvent strings:"), 1u) << out;
    EXPECT_NE(out.find("700Gold"), std::string::npos) << out;
    EXPECT_NE(out.find("ChipBank_700"), std::string::npos) << out;
    EXPECT_EQ(out.substr(0, out.find('\n')), "ShopScreen/LandScape/ShopPanel/Window/Window/Body/Packs/Pack3/Column/BuyBtn/Text = USD 9.99");
    // The pack adds 700 to the 25 diamonds a new save holds, giving 725. The save and the label on
    // screen are both read, so neither may lag behind the other.
    EXPECT_NE(out.find("TotalGold = 725\nCanvasLandscape/TopBar/Diamonds/Row/Value = 725\n"), std::string::npos) << out;
}

TEST_F(GameScript, APurchaseReleasedWhileTheGameTravelsIsGrantedOnceInTheWorld) {
    // The store is told to hold its answer, the purchase is sent, and the game is made to travel
    // before the answer is released. That puts the release in the middle of LoadScene, where no
    // world is there to receive the diamonds.
    ASSERT_EQ(Play("watch OnIncrementGold\n"
                   "wait 16\n"
                   "store hold\n"
                   "send OnBuyChips int:3\n"
                   "frames 2\n"
                   "send OnStartChangeScene string:MainScene\n"
                   "frames 1\n"
                   "scene\n"
                   "store release\n"
                   "frames 3\n"
                   "scene\n"
                   "wait 5\n"
                   "scene\n"
                   "save TotalGold\n"),
              0)
        << err;
    // Everything up to the first grant must be the two scene lines printed while loading. If no
    // grant ever came, find would give npos and substr the whole output, which holds MainScene as
    // well, so that fails too.
    EXPECT_EQ(out.substr(0, out.find("OnIncrementGold")), "LoadScene\nLoadScene\n") << "nothing granted while loading: " << out;
    // The space after the name keeps this to the event's own lines. Granting both at the release
    // and on arrival would give two lines and 1425 diamonds.
    EXPECT_EQ(CountLines(out, "OnIncrementGold "), 1u) << out;
    EXPECT_NE(out.find("MainScene\nTotalGold = 725\n"), std::string::npos) << out;
}
TEST_F(GameScript, ADamagedSaveShowsABannerThatHidesAndTheNextStartIsQuiet) {
    // The player hears about the save: a banner over the first screen, a log line naming both files.
    std::filesystem::create_directories(folder / "data");
    // One byte is no readable database, and it has to be in place before the first Play so that
    // the game meets it at start-up.
    std::ofstream(folder / "data" / "save.db") << "x";
    // The device is turned while the banner is up, so the notice must move from the landscape copy
    // to the portrait one. The last query comes after 7 more seconds, when it should have hidden
    // itself.
    const std::string script =
        "wait 1\n"
        "active SaveNotice/LandScape\n"
        "print SaveNotice/LandScape/Banner/Text\n"
        "orientation portrait\n"
        "frames 2\n"
        "active SaveNotice/Portrait\n"
        "active SaveNotice/LandScape\n"
        "wait 7\n"
        "active SaveNotice/Portrait\n";
    ASSERT_EQ(Play(script), 0) << err;
    EXPECT_EQ(out,
              "SaveNotice/LandScape = true\n"
              "SaveNotice/LandScape/Banner/Text = Your save was damaged. Everything that could be read was kept; a copy of the old "
              "file is in the data folder.\n"
              "SaveNotice/Portrait = true\n"
              "SaveNotice/LandScape = false\n"
              "SaveNotice/Portrait = false\n");
    std::string aside;
    for (const auto& item : std::filesystem::directory_iterator(folder / "data")) {
        // The end of the copy's name is not fixed, so the file is found by its beginning and its
        // full path is kept for the check of the log.
        if (item.path().filename().string().starts_with("save.db.broken-")) aside = item.path().string();
    }
    // Without this an empty path would leave only "kept it as " to look for, and the log check
    // would pass for any file.
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(err.find((folder / "data" / "save.db").string() + " is damaged"), std::string::npos) << err;
    EXPECT_NE(err.find("kept it as " + aside), std::string::npos) << err;

    // The same data folder is used again: the first run has to have left a readable save behind,
    // or the notice would come back.
    ASSERT_EQ(Play("wait 1\nactive SaveNotice/LandScape\n"), 0) << err;
    EXPECT_EQ(out, "SaveNotice/LandScape = false\n");
    EXPECT_EQ(err.find("save:"), std::string::npos) << err;
}

TEST_F(GameScript, EscapeClosesTheOpenMenuAsTheKeyDoes) {
    // The second escape comes when the menu is already closed; the script must still finish with
    // status 0.
    ASSERT_EQ(Play("wait 12\n"
                   "click MainScreen/LandScape/WorldView/MenuBtn\n"
                   "frames 1\n"
                   "active MainScreen/LandScape/WorldView/Menu\n"
                   "escape\n"
                   "frames 1\n"
                   "active MainScreen/LandScape/WorldView/Menu\n"
                   "escape\n"),
              0)
        << err;
    EXPECT_EQ(out, "MainScreen/LandScape/WorldView/Menu = true\nMainScreen/LandScape/WorldView/Menu = false\n");
}

// One level purchase passes three milestones of the first business: each doubles its speed,
// so the cycle is an eighth of its authored second, and the popup shows the last one.
TEST_F(GameScript, APurchasePastThreeMilestonesDoublesTheSpeedThreeTimes) {
    // The cash goes in before the buying step is set to 100, and the frames let both take effect
    // before the button is pressed, so that a single press passes several milestones. With the
    // authored cycle of 1 second the halvings go 0.5, 0.25, 0.125.
    ASSERT_EQ(Play("wait 16\n"
                   "send OnIncrementMoney double:1e6\n"
                   "send OnUpdateMultiplier double:100\n"
                   "frames 3\n"
                   "click Generators/LandScape/Miner/upBtn\n"
                   "frames 1\n"
                   "save btnName_Miner?tag=Unlocked\n"
                   "save TotalUnlocks_MainScene\n"
                   "save btnName_Miner?tag=progressTime\n"
                   "print MilestonePopups/LandScape/UnlockPopup/Title\n"
                   "print MilestonePopups/LandScape/UnlockPopup/Text\n"),
              0)
        << err;
    // The object is called Miner in paths and save keys, while the player sees it as Shoeshine
    // Stand. 0.125 can be compared as text because it is stored exactly in binary.
    EXPECT_EQ(out,
              "btnName_Miner?tag=Unlocked = 3\n"
              "TotalUnlocks_MainScene = 3\n"
              "btnName_Miner?tag=progressTime = 0.125\n"
              "MilestonePopups/LandScape/UnlockPopup/Title = Shoeshine Stand\n"
              "MilestonePopups/LandScape/UnlockPopup/Text = Level 100 Double Speed\n");
}

// The first cash upgrade, bought from the upgrades screen, triples the first business's profit,
// and a later start still pays triple.
TEST_F(GameScript, TheFirstCashUpgradeTriplesTheFirstBusinessAcrossARestart) {
    // The quit ends the first run with the upgrade in the save, and the second Play finds it
    // there.
    ASSERT_EQ(
        Play("wait 16\n"
             "send OnIncrementMoney double:300000\n"
             "wait 2\n"
             "click MainScreen/LandScape/WorldView/MenuBtn\n"
             "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Upgrades\n"
             "print UpgradesScreen/LandScape/UpgradesPanel/Window/Window/Body/TabArea/CashUpgrades/Shop/Scroll/Content/Card0/Black/Text01\n"
             "click UpgradesScreen/LandScape/UpgradesPanel/Window/Window/Body/TabArea/CashUpgrades/Shop/Scroll/Content/Card0/BuyBtn\n"
             "save UpgradeList_MainScene\n"
             "print Generators/LandScape/Miner/fillbar/itemAmountText\n"
             "quit\n"),
        0)
        << err;
    EXPECT_NE(out.find("Card0/Black/Text01 = Shoeshine Stand Profits x3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("UpgradeList_MainScene = [true,false,"), std::string::npos) << out;
    // The card's label shows the new profit at once: 1 per cycle without the upgrade, 3 with it.
    EXPECT_NE(out.find("Miner/fillbar/itemAmountText = $3\n"), std::string::npos) << out;

    // The watch is set only after 18 seconds, so the output holds just what the click pays. One
    // cycle of a second ends within the 1.5 seconds waited and a second one cannot, which leaves a
    // single line.
    ASSERT_EQ(Play("wait 18\n"
                   "watch OnIncrementMoney\n"
                   "click Generators/LandScape/Miner/buyBtn\n"
                   "wait 1.5\n"),
              0)
        << err;
    EXPECT_EQ(out, "OnIncrementMoney double:3\n");
}

TEST_F(GameScript, TheAdvisorsTipAfterItsVideoLevelsTheFirstBusinessToItsMilestone) {
    // tap is used for the popups' buttons, so each of them must also be uncovered and reachable.
    // The first okaybtn starts the video, and the second, in the advisor's own popup, accepts the
    // offer.
    ASSERT_EQ(Play("wait 18\n"
                   "send OnIncrementMoney double:500\n"
                   "tap MainScreen/LandScape/WorldView/TipBtn\n"
                   "ads complete\n"
                   "tap AdvisorPopups/LandScape/TipPopup/Window/okaybtn\n"
                   "wait 3\n"
                   "print AdvisorPopups/LandScape/AdvisorPopup/Window/Body/Message\n"
                   "tap AdvisorPopups/LandScape/AdvisorPopup/Advisor/okaybtn\n"
                   "wait 1\n"
                   "save btnName_Miner?tag=Level\n"
                   "save btnName_Miner?tag=Unlocked\n"
                   "quit\n"),
              0)
        << err;
    // Level 25 is the first milestone, which is why Unlocked reads 1 once the tip has been taken.
    EXPECT_EQ(out,
              "AdvisorPopups/LandScape/AdvisorPopup/Window/Body/Message = Upgrade your Shoeshine Stand to Level 25 and you get "
              "Profit Double\n"
              "btnName_Miner?tag=Level = 25\n"
              "btnName_Miner?tag=Unlocked = 1\n");
}

TEST_F(GameScript, ADiamondMultiplierIsPaidByTheShopAfterItsConfirmation) {
    // The watches are set just before the buy, after the screen and its diamond tab are open, so
    // that opening them adds nothing to the output.
    ASSERT_EQ(Play("wait 18\n"
                   "click MainScreen/LandScape/WorldView/MenuBtn\n"
                   "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Upgrades\n"
                   "click UpgradesScreen/LandScape/UpgradesPanel/Window/Window/Body/Tabs/DiamondTab\n"
                   "watch OnPermanentMultiplier\n"
                   "watch OnDicrementGold\n"
                   "click UpgradesScreen/LandScape/UpgradesPanel/Window/Window/Body/TabArea/DiamondUpgrades/Scroll/Content/Card2/BuyBtn\n"
                   "click ShopPopups/LandScape/Popups/Confirmation/Window/Body/Answers/Yes\n"
                   "save TotalGold\n"
                   "quit\n"),
              0)
        << err;
    // The card costs 20 of the 25 diamonds in a new save, leaving 5. The order is part of the
    // check: the multiplier is announced first and the diamonds are taken after it.
    EXPECT_EQ(out, "OnPermanentMultiplier double:3\nOnDicrementGold double:20\nTotalGold = 5\n");
}

// Two installs on one cloud folder: the first earns and uploads once its question settles itself
// (its node is empty); the second, on a new data folder, is asked, takes the cloud copy and
// restarts with the first one's cash.
TEST_F(GameScript, ASecondInstallRestoresTheFirstOnesCloudCopy) {
    // The folder lies beside the data directory and is handed to both runs, so it is the one thing
    // the two installs share.
    const std::string cloud = "--cloud-dir " + (folder / "cloud").string();
    ASSERT_EQ(Play("wait 16\n"
                   "send OnIncrementMoney double:12345\n"
                   "send OnShowRestorDataPopup int:0\n"
                   "save OnShowRestorDataPopup\n"
                   "wait 14\n"
                   "cloud print\n"
                   "quit\n",
                   cloud),
              0)
        << err;
    // 1 means the question is settled. Uploading comes after that, so the script waits another 14
    // seconds before it prints the cloud copy.
    EXPECT_NE(out.find("OnShowRestorDataPopup = 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"UserCash\":\"12345\""), std::string::npos) << "uploaded after the settling save: " << out;

    constexpr const char* kCards = "RestorePopup/LandScape/RestoreData/Body/";
    const std::string cards(kCards);
    // The --data-dir added at the end replaces the one Play sets, which makes this a new install.
    // The local card's $0 confirms it: with the first folder it would show the cash already
    // earned.
    ASSERT_EQ(Play("wait 16\n"
                   "send OnShowRestorDataPopup int:0\n"
                   "print " +
                       cards + "LocalCard/Cash\n" + "print " + cards + "CloudCard/Cash\n" + "click " + cards +
                       "CloudCard/okaybtn\n"
                       "wait 1\n"
                       "scene\n"
                       "wait 8\n"
                       "scene\n"
                       "print CanvasLandscape/TopBar/Cash/Row/Value\n"
                       "save OnShowRestorDataPopup\n"
                       "quit\n",
                   cloud + " --data-dir " + (folder / "second").string()),
              0)
        << err;
    // Choosing the cloud card restarts the game, so the splash is seen a second after the click
    // and the world later. The last line shows that the question stays settled after the restart
    // and is not asked again.
    EXPECT_EQ(out, cards + "LocalCard/Cash = $0\n" + cards +
                       "CloudCard/Cash = $12,345\n"
                       "SplashScreen\n"
                       "MainScene\n"
                       "CanvasLandscape/TopBar/Cash/Row/Value = $12,345\n"
                       "OnShowRestorDataPopup = 1\n");
}

// With a database address the node comes over HTTP (scripted in a script run): once the server
// answers its connection check, the record it holds is what the restore question offers.
TEST_F(GameScript, ADatabaseAddressBringsTheServersRecordToTheRestoreQuestion) {
    // The record is written beside the data directory and not into it, so the game can get it only
    // through the scripted answer. Its UserId is the same as in the address that is answered
    // below.
    std::ofstream(folder / "record.json")
        << R"({"CryptoMainScene":{"UserCash":"777"},"DateSave":"2026-01-04 09:00:00 PM","Gold":40,"UserId":"scripted-uid"})";
    constexpr const char* kCards = "RestorePopup/LandScape/RestoreData/Body/";
    const std::string cards(kCards);
    std::ofstream(folder / "true.json") << "true";
    // The answers are registered as the first steps, before any wait, so that they are ready when
    // the game sends its requests. The connection check gets the bare word true, and the record's
    // address gets the file above.
    ASSERT_EQ(Play("http answer http://db.test/.info/connected.json " + (folder / "true.json").string() +
                       "\n"
                       "http answer http://db.test/users/scripted-uid/android.json " +
                       (folder / "record.json").string() +
                       "\n"
                       "wait 16\n"
                       "send OnShowRestorDataPopup int:0\n"
                       "print " +
                       cards + "CloudCard/Cash\n" + "quit\n",
                   "--database-url http://db.test"),
              0)
        << err;
    EXPECT_EQ(out, cards + "CloudCard/Cash = $777\n");
}

TEST_F(GameScript, InRaveridTheOldResortBoughtWithCashOpensAfterItsTenMinutes) {
    const std::string card = "OldBusinessScreen/LandScape/OldBusinessPanel/Window/Window/Body/MissionControl/Resort/Content";
    // The wait of 601 seconds runs one second past the 600 that the save shows right after the
    // purchase.
    ASSERT_EQ(Play("wait 6\n"
                   "send OnIncrementMoney double:1000000\n"
                   "tap OldBusinessScreen/MainLandScape/Launcher\n"
                   "frames 2\n"
                   "tap " +
                       card +
                       "/Buttons/UnlockBtn\n"
                       "print " +
                       card +
                       "/Buttons/UnlockBtn/Text\n"
                       "save OpenResort\n"
                       "save TotalMoney_Raverid\n"
                       "wait 601\n"
                       "print " +
                       card +
                       "/Message1\n"
                       "print " +
                       card +
                       "/Message2\n"
                       "save OpenResort\n",
                   "--scene Raverid"),
              0)
        << err;
    // 1000000 was sent just before, and the save now reads 5, so the price was taken in cash.
    // OpenResort goes from 600 to 0, and the two message labels change with it.
    EXPECT_EQ(out, card +
                       "/Buttons/UnlockBtn/Text = OPENING\n"
                       "OpenResort = 600\n"
                       "TotalMoney_Raverid = 5\n" +
                       card + "/Message1 = OPEN FOR\n" + card + "/Message2 = BUSINESS\nOpenResort = 0\n");
}

TEST_F(GameScript, LeavingDuringACrewJobSetsItsEndReminderAndWithoutOneTheNextChallengeDay) {
    const std::string panel = "ExplorationScreen/LandScape/ExplorationPanel";
    // The game is left twice: once with no job running, and once 3 seconds into one. The --clock
    // at the end replaces the standard Monday with a Sunday.
    ASSERT_EQ(Play("wait 6\n"
                   "send OnShowExplorationBtn int:0\n"
                   "wait 7\n"
                   "pause\n"
                   "notifications\n"
                   "resume\n"
                   "click ExplorationScreen/MainLandScape/ExplorationBtn\n"
                   "click " +
                       panel + "/Intro/StartBtn\nclick " + panel +
                       "/List/Expedition/Scroll/ItemContainer/Common2/Body/Bottom/StartBtn\n"
                       "wait 3\n"
                       "pause\n"
                       "notifications\n",
                   "--clock 2026-01-04T10:00:00Z --seed 7"),
              0)
        << err;
    const size_t leaving = out.find("notification 9 in ");
    ASSERT_NE(leaving, std::string::npos) << out;
    EXPECT_NE(out.find("\"Viru Zarurudevu Challenge!\"", leaving), std::string::npos) << out;
    // The eight-hour job, three seconds in.
    const size_t job = out.find("notification 8 in 28797 s \"Viru Zarurudevu Finished!\"");
    ASSERT_NE(job, std::string::npos) << out;
    // The search starts at the job's reminder, so the challenge reminder of the first pause is not
    // counted against the second.
    EXPECT_EQ(out.find("notification 9 in ", job), std::string::npos) << out;
}

TEST_F(GameScript, OnASundayACrewJobIsStartedBoostedByAVideoCaughtUpAfterSixHoursAndCollected) {
    const std::string panel = "ExplorationScreen/LandScape/ExplorationPanel";
    const std::string reward = "ExplorationScreen/LandScape/ExplorationReward/bg";
    // The seed fixes the reward that is drawn and the clock fixes the day. The video is watched
    // while the job runs, then the clock jumps 21600 seconds, six hours, during a pause. The
    // reward screen is clicked three times, one prize at a time, and its footer is read before the
    // last click.
    const std::string script =
        "wait 6\n"
        "watch OnIncrementGold\n"
        "watch OnIncrementMoney\n"
        "watch OnStartMultiplierExploration\n"
        "send OnShowExplorationBtn int:0\n"
        "wait 7\n"
        "click ExplorationScreen/MainLandScape/ExplorationBtn\n"
        "click " +
        panel +
        "/Intro/StartBtn\n"
        "print " +
        panel +
        "/List/Expedition/Scroll/ItemContainer/Rare/Header/Title\n"
        "click " +
        panel +
        "/List/Expedition/Scroll/ItemContainer/Common2/Body/Bottom/StartBtn\n"
        "ads complete\n"
        "click " +
        panel +
        "/Mission/Body/Bottom/StartBtn\n"
        "wait 3\n"
        "print " +
        panel +
        "/Mission/Header/BgTime/Text01\n"
        "pause\n"
        "clock +21600\n"
        "resume\n"
        "wait 1\n"
        "print " +
        panel +
        "/Mission/Body/Bottom/StartBtn/Text\n"
        "save RewardEploration\n"
        "click " +
        panel +
        "/Mission/Body/Bottom/StartBtn\n"
        "click " +
        reward +
        "\n"
        "click " +
        reward +
        "\n"
        "print " +
        reward +
        "/Footer/Text\n"
        "click " +
        reward +
        "\n"
        "save ExplorerMultiplier\n"
        "save ActiveExploration\n";
    ASSERT_EQ(Play(script, "--clock 2026-01-04T10:00:00Z --seed 7"), 0) << err;
    // Copied now because the second Play below overwrites out.
    const std::string first = out;
    // Sunday offers the rare job; the video took two hours off the eight.
    EXPECT_NE(out.find("Rare/Header/Title = Demand for Protection\n"), std::string::npos) << out;
    // Eight hours less two leave six, and about 3 seconds have passed. The last digit is left out,
    // so 50 to 59 seconds all match.
    EXPECT_NE(out.find("Mission/Header/BgTime/Text01 = 05:59:5"), std::string::npos) << out;
    EXPECT_NE(out.find("StartBtn/Text = Collect\n"), std::string::npos) << out;
    const size_t roll = out.find("RewardEploration = [");
    ASSERT_NE(roll, std::string::npos) << out;
    const std::string record = out.substr(roll, out.find('\n', roll) - roll);
    // Diamonds first, then the multiplier of 3 for 4 h, the warp of 4 h paying the managers' 0.
    EXPECT_NE(record.find(",3,4,14400]"), std::string::npos) << record;
    // "RewardEploration = [" is 20 characters, so this cuts the first number out, up to the comma.
    // The amount of diamonds depends on the seed's draw, so it is read from the save and compared
    // with the event and not written here.
    const std::string diamonds = record.substr(20, record.find(',') - 20);
    EXPECT_NE(out.find("OnIncrementGold double:" + diamonds + "\n"), std::string::npos) << out;
    // 14400 is the 4 hours in seconds, and 3 is the multiplier.
    EXPECT_NE(out.find("OnStartMultiplierExploration doubles:[14400,3]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Footer/Text = 4 hrs Time-Warp\nOnIncrementMoney double:0\nExplorerMultiplier = 3\nActiveExploration = \n"),
              std::string::npos)
        << out;

    // With the save gone the second run begins where the first did. If it were kept, the reward
    // already collected would change what is printed.
    std::filesystem::remove_all(folder / "data");
    ASSERT_EQ(Play(script, "--clock 2026-01-04T10:00:00Z --seed 7"), 0) << err;
    EXPECT_EQ(out, first);
}

TEST_F(GameScript, ASeededSpinWinsAMultiplierWhoseCountdownKeepsTheTimeAway) {
    const std::string panel = "SpinWheelPopup/LandScape/SpinWheelPanel/DefaultPanel";
    // SpinBtn is clicked twice: the first click plays the video, after which its text invites a
    // spin, and the second turns the wheel. The 6 seconds after that let the wheel stop before the
    // prize is read.
    const std::string script =
        "wait 17\n"
        "send OnStartSpinBtn int:0\n"
        "click SpinWheelPopup/MainLandScape/FreeSpinBtn\n"
        "ads complete\n"
        "click " +
        panel +
        "/SpinBtn\n"
        "wait 3\n"
        "print " +
        panel +
        "/SpinBtn/Text\n"
        "click " +
        panel +
        "/SpinBtn\n"
        "wait 6\n"
        "print " +
        panel +
        "/Time-x/Multiplier\n"
        "print " +
        panel +
        "/Time-x/Time\n"
        "save SpinMultiplierMainScene\n"
        "pause\n"
        "clock +600\n"
        "resume\n"
        "wait 2\n"
        "print " +
        panel + "/Time-x/Time\n";
    ASSERT_EQ(Play(script, "--seed 1"), 0) << err;
    // The seed draws the two-hour x2: ten minutes away and two seconds of play come off it.
    EXPECT_EQ(out, panel + "/SpinBtn/Text = START TO SPIN NOW!\n" + panel + "/Time-x/Multiplier = x2\n" + panel +
                       "/Time-x/Time = 01:59:59\nSpinMultiplierMainScene = 2\n" + panel + "/Time-x/Time = 01:49:58\n");
    const std::string first = out;
    // The saved multiplier has to go as well, or the second run would start with a prize already
    // running.
    std::filesystem::remove_all(folder / "data");
    ASSERT_EQ(Play(script, "--seed 1"), 0) << err;
    EXPECT_EQ(out, first) << "a rerun with the seed draws the same";
}

TEST_F(GameScript, InTheFirstEventsWindowTheClockShowsJapanRunningFromTheComputersClockAndItsEntryEntersIt) {
    const std::string entry = "EmpireScreen/LandScape/EmpirePanel/Window/Window/Body/EventsPanel/Entries/Japan_Event/Content";
    // The events and requests are printed first, at 8 seconds, before the travel to the world. The
    // watch on the scene change is set only just before EnterBtn is clicked, so the earlier change
    // does not appear in the output.
    ASSERT_EQ(Play("wait 8\n"
                   "events\n"
                   "http requests\n"
                   // The menu shows the Empire once the tutorial has reached the buy mode.
                   "send OnCloseTutorial int:8\n"
                   "send OnStartChangeScene string:MainScene\n"
                   "wait 6\n"
                   "click MainScreen/LandScape/WorldView/MenuBtn\n"
                   "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Empire\n"
                   "click EmpireScreen/LandScape/EmpirePanel/Window/Window/Body/Tabs/EventsTab\n"
                   "print " +
                       entry +
                       "/Label\n"
                       "watch OnStartChangeScene\n"
                       "click " +
                       entry +
                       "/Action/EnterBtn\n"
                       "save HasEnterEvent_Japan_Event_Jan_04_2027\n"
                       "quit\n",
                   "--clock 2027-01-05T10:00:00Z"),
              0)
        << err;
    // The shipped schedule: Japan runs from 01/04/2027 10:00AM to 03/01/2027 10:00AM, the others follow.
    EXPECT_NE(out.find("events loaded=1 active=1 upcoming=0 refreshing=0 count=5\n"), std::string::npos) << out;
    // From 5 January to 1 March, both at 10:00, are 55 days, or 1320 hours; a few seconds in, that
    // reads 1319:59. The seconds are left out of the match.
    EXPECT_NE(out.find("event 0 Japan_Event running 1319:59:"), std::string::npos) << out;
    // Italy's 1343:59 counts towards its start: 56 days, 1344 hours, end one day after Japan
    // closes.
    EXPECT_NE(out.find(" Japan_Event_Jan_04_2027\nevent 1 Italy_Event upcoming 1343:59:"), std::string::npos) << out;
    EXPECT_NE(out.find(" Chinatown_Event_Aug_20_2027\n"), std::string::npos) << out;
    EXPECT_NE(out.find("GET device:time\n"), std::string::npos) << out;
    // The play time so far rides along as the query.
    EXPECT_NE(out.find("GET file:events/crypto_event_json.json?p="), std::string::npos) << out;
    EXPECT_NE(err.find("time service: device:time answers from this computer's clock"), std::string::npos) << err;
    // The doubled backslash looks for a backslash and an n: print writes a label's line break that
    // way, so one label stays on one output line.
    EXPECT_NE(out.find(entry + "/Label = Ends in\\n1319:"), std::string::npos) << out;
    // The save key joins the event's name with its start date, and its value is the scene that was
    // entered.
    EXPECT_NE(out.find("OnStartChangeScene string:JapanEvent\nHasEnterEvent_Japan_Event_Jan_04_2027 = JapanEvent\n"), std::string::npos)
        << out;
}

TEST_F(GameScript, AnEventEnteredWithItsPackBoughtEndsWithClaimAndHomeIsPaidTheTwentyMillion) {
    const std::string tab = "EmpireScreen/LandScape/EmpirePanel/Window/Window/Body/";
    const std::string claim = "EventGameOverScreen/LandScape/GameOverPanel/GameOverPopup/Window/Body/ClaimBtn";
    // Home's cash is saved at the start and again at the end, to show what the event paid. The
    // clock is set to 10 seconds before the close, and the wait of 15 crosses it while the game is
    // running, so the end is met in play and not on return.
    ASSERT_EQ(Play("wait 8\n"
                   "send OnCloseTutorial int:8\n"
                   "send OnStartChangeScene string:MainScene\n"
                   "wait 6\n"
                   "save TotalMoney_MainScene\n"
                   "click MainScreen/LandScape/WorldView/MenuBtn\n"
                   "click MainScreen/LandScape/WorldView/Menu/Bar/Entries/Empire\n"
                   "click " +
                       tab + "Tabs/EventsTab\nclick " + tab +
                       "EventsPanel/Entries/Japan_Event/Content/Action/EnterBtn\n"
                       "wait 6\n"
                       "scene\n"
                       "send OnTriggerEventIAp int:0\n"
                       "click EventPackScreen/LandScape/OfferPanel/OfferPopup/Window/Body/Buttons/BuyBtn\n"
                       "wait 1\n"
                       "save TotalMoney_JapanEvent\n"
                       // Away until ten seconds before Japan's end, 03/01/2027 10:00AM.
                       "pause\n"
                       "clock set 2027-03-01T09:59:50Z\n"
                       "resume\n"
                       "wait 15\n"
                       "print " +
                       claim +
                       "/Text\n"
                       "click " +
                       claim +
                       "\n"
                       "wait 8\n"
                       "scene\n"
                       "save TotalMoney_MainScene\n"
                       "save RaveridPaid\n",
                   "--clock 2027-01-05T10:00:00Z"),
              0)
        << err;
    // The save prints a round 20000000 as 2e+07 but writes 100000005 out in full. Home goes from 0
    // to the same amount that RaveridPaid records, so the claim was paid once.
    EXPECT_EQ(out,
              "TotalMoney_MainScene = 0\n"
              "JapanEvent\n"
              "TotalMoney_JapanEvent = 100000005\n" +
                  claim +
                  "/Text = CLAIM\n"
                  "MainScene\n"
                  "TotalMoney_MainScene = 2e+07\n"
                  "RaveridPaid = 2e+07\n");
}

// The three older scenes open by name and draw in both orientations.
TEST_F(GameScript, TheOlderScenesDrawInBothOrientations) {
    // The three runs use the same data directory one after another, and the scene's name in the
    // picture files keeps them apart.
    for (const char* scene : {"MainMenu", "DemoWheel", "Raverid"}) {
        SCOPED_TRACE(scene);
        const auto land = folder / (std::string(scene) + "-land.png");
        const auto port = folder / (std::string(scene) + "-port.png");
        // The second picture is taken a second after the turn, so that the portrait copy has been
        // shown and drawn.
        ASSERT_EQ(Play("wait 6\nscene\nscreenshot " + land.string() + "\norientation portrait\nwait 1\nscreenshot " + port.string() + "\n",
                       std::string("--scene ") + scene),
                  0)
            << err;
        EXPECT_EQ(out, std::string(scene) + "\n");
        for (const auto& shot : {land, port}) {
            // An ASSERT, because file_size throws for a file that does not exist.
            ASSERT_TRUE(std::filesystem::exists(shot)) << shot;
            // A blank frame compresses to a few hundred bytes.
            EXPECT_GT(std::filesystem::file_size(shot), 20000u) << shot;
        }
    }
}

}  // namespace
#endif

}  // namespace app_test
