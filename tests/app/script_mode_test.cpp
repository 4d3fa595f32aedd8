/*
 * Runs the whole app headless from script files and checks its exit status, output, error line and
 * what it left in the save. RunScript writes the text to a file and calls Run, which clears both
 * streams, builds an App from the shared options and returns its status; Saved then opens the save
 * database itself. The options and data folder last for the whole test, so tests that need a fresh
 * start for each case remove the data folder first. Status 0 means the script ended normally, 1 a
 * bad or failing line, 2 a script file that could not be read.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "app/script.h"
#include "app_test_scene.h"
#include "engine/save/save_store.h"

namespace app_test {

namespace {

// Runs the app headless on the test scene, in a folder of its own.
class ScriptMode : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test processes apart, and the counter keeps tests within
        // one process apart.
        folder = std::filesystem::temp_directory_path() / ("idle-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by a run that was cut short could still be
        // here.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        options.mode = app::WindowMode::Headless;
        options.dataDir = folder / "data";
        // A given start time freezes the clock, so the clock texts in the expected output are
        // exact.
        options.clock = Instant("2026-01-05T10:00:00Z");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static engine::SystemTime Instant(const char* iso) {
        engine::SystemTime t;
        // ASSERT macros need a function that returns void, so the helpers that return a value use
        // EXPECT and carry on after a failure.
        EXPECT_TRUE(engine::ParseIsoTime(iso, t));
        return t;
    }
    int RunScript(const std::string& text) {
        options.script = folder / "run.script";
        // The temporary stream closes here, before Run reads the file. Each call overwrites the
        // script of the one before.
        std::ofstream(options.script) << text;
        return Run();
    }
    int Run(std::string firstScene = app_test::kSceneName) {
        // Both streams start empty, so a test that runs several scripts sees the output of the
        // latest run alone.
        out.str("");
        err.str("");
        // The app is a local and is destroyed before Run returns, so Saved opens the database
        // after the app has let go of it.
        app::App application(options, std::move(firstScene), app_test::RegisterAppTestScene, out, err);
        return application.Run();
    }
    std::string Saved(const std::string& key) {
        engine::SaveStore store;
        EXPECT_TRUE(store.Open(options.dataDir / "save.db").ok());
        const auto value = store.Raw(key);
        // A key that was never written reads as "<missing>", which a comparison can tell apart
        // from an empty value.
        return value ? engine::SaveStore::ToText(*value) : "<missing>";
    }

    std::filesystem::path folder;
    app::AppOptions options;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ScriptMode, EveryCommandOnTheTestScene) {
    const std::string shot = (folder / "shot.png").string();
    // The order matters. The first watch and scene come before any frame, so the start message is
    // caught and no scene is loaded yet. A # after a click path starts a comment, but inside a
    // string payload it is kept. Changes to the clock need a frame before the text shows them,
    // hence the "frames 1" before each print. The print after quit must leave no output.
    const int status = RunScript(
        "# commands before the first frame run before it\n"
        "watch OnTestSceneStarted\n"
        "scene\n"
        "frames 1\n"
        "scene\n"
        "watch OnTestClick\n"
        "print Screens/Landscape/Counter\n"
        "click Screens/Landscape/Under   # a comment after a command\n"
        "print Screens/Landscape/Counter\n"
        "save Clicks\n"
        "save NeverWritten\n"
        "active Screens/Landscape/Inactive\n"
        "active Screens/Portrait\n"
        "send OnTestClick string:by hand # kept\n"
        "send OnTestClick int:7\n"
        "send OnTestClick double:1.5\n"
        "send OnTestClick\n"
        "tree Screens/Landscape/List\n"
        "orientation portrait\n"
        "frames 1\n"
        "active Screens/Portrait\n"
        "active Screens/Landscape\n"
        "orientation landscape\n"
        "print Screens/Landscape/FrameText\n"
        "wait 0.5\n"
        "print Screens/Landscape/FrameText\n"
        "clock set 2026-03-01T12:00:00Z\n"
        "frames 1\n"
        "print Screens/Landscape/ClockText\n"
        "clock +90.5\n"
        "frames 1\n"
        "print Screens/Landscape/ClockText\n"
        "pause\n"
        "frames 3\n"
        "save Paused\n"
        "print Screens/Landscape/FrameText\n"
        "resume\n"
        "save Paused\n"
        "ads complete\n"
        "screenshot " +
        shot +
        "\n"
        "quit\n"
        "print Screens/Landscape/Counter\n");
    EXPECT_EQ(status, 0) << err.str();
    // The frame numbers add up across the script. Two single frames give "frame 2"; waiting 0.5
    // seconds adds 30 frames at 60 a second, giving 32; the two frames around the clock commands
    // give 34. The three frames run while paused add nothing, so the text still reads 34. The
    // clock stands still between commands: 12:00:00 plus 90.5 seconds reads 12:01:30.500.
    EXPECT_EQ(out.str(),
              "<none>\n"
              "OnTestSceneStarted int:1\n"
              "AppTestScene\n"
              "Screens/Landscape/Counter = clicks: 0\n"
              "OnTestClick string:Under\n"
              "Screens/Landscape/Counter = clicks: 1\n"
              "Clicks = 1\n"
              "NeverWritten = <missing>\n"
              "Screens/Landscape/Inactive = false\n"
              "Screens/Portrait = false\n"
              "OnTestClick string:by hand # kept\n"
              "OnTestClick int:7\n"
              "OnTestClick double:1.5\n"
              "OnTestClick none\n"
              "Screens/Landscape/List active=true\n"
              "Screens/Landscape/List/Content active=true\n"
              "Screens/Landscape/List/Content/Item0 active=true interactable=true\n"
              "Screens/Landscape/List/Content/Item1 active=true interactable=true\n"
              "Screens/Landscape/List/Content/Item2 active=true interactable=true\n"
              "Screens/Portrait = true\n"
              "Screens/Landscape = false\n"
              "Screens/Landscape/FrameText = frame 2\n"
              "Screens/Landscape/FrameText = frame 32\n"
              "Screens/Landscape/ClockText = 2026-03-01T12:00:00Z\n"
              "Screens/Landscape/ClockText = 2026-03-01T12:01:30.500Z\n"
              "Paused = true\n"
              "Screens/Landscape/FrameText = frame 34\n"
              "Paused = false\n");
    // Loading the picture back proves that it decodes, and its size shows that the window was
    // landscape again when it was taken.
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    SDL_FreeSurface(image);
}

TEST_F(ScriptMode, QuitAndTheScriptsEndBothSyncTheSave) {
    for (const char* ending : {"quit\n", ""}) {
        // Without this the second ending could pass on the save that the first one wrote.
        std::filesystem::remove_all(options.dataDir);
        EXPECT_EQ(RunScript(std::string("frames 1\nclick Screens/Landscape/Over\n") + ending), 0) << err.str();
        EXPECT_EQ(Saved("Clicks"), "1") << "ending '" << ending << "'";
        EXPECT_EQ(Saved("QuitSeen"), "true") << "ending '" << ending << "'";
    }
}

TEST_F(ScriptMode, AnErrorStopsTheScriptNamingItsLine) {
    struct Case {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {"frames 1\nclick Screens/Landscape/Nope\nprint Screens/Landscape/Counter\n", "line 2: no object at 'Screens/Landscape/Nope'"},
        {"frames 1\n\n# blocked\nclick Screens/Landscape/Locked\n", "line 4: button 'Screens/Landscape/Locked' is not interactable"},
        {"frames 1\nclick Screens/Landscape/Inactive\n", "line 2: button 'Screens/Landscape/Inactive' is not active"},
        {"frames 1\nclick Screens/Landscape/RedBox\n", "line 2: no button at 'Screens/Landscape/RedBox'"},
        {"frames 1\nclick Screens/Landscape/SwitchedOff\n", "line 2: button 'Screens/Landscape/SwitchedOff' is not interactable"},
        {"frames 1\nprint Screens/Landscape/RedBox\n", "line 2: no text at 'Screens/Landscape/RedBox'"},
        {"frames 1\nactive Screens/Nothing\n", "line 2: no object at 'Screens/Nothing'"},
        {"frames 1\nstore release\n", "line 2: no purchase is held"},
        {"frames 1\nscreenshot /proc/no/shot.png\n", "line 2: screenshot: cannot write /proc/no/shot.png"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(options.dataDir);
        EXPECT_EQ(RunScript(c.script), 1) << c.script;
        // Compares just the start of the message, so text that follows it, such as a reason from
        // the system, does not matter.
        EXPECT_EQ(err.str().substr(0, c.error.size()), c.error) << err.str();
        // The first line break must also be the last character, so the error is exactly one line.
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line: " << err.str();
        // The run still ends the ordinary way.
        EXPECT_EQ(Saved("QuitSeen"), "true") << c.script;
    }
    // Output before the error stays; nothing after it runs.
    RunScript("frames 1\nprint Screens/Landscape/Counter\nclick Nope\nprint Screens/Landscape/Counter\n");
    EXPECT_EQ(out.str(), "Screens/Landscape/Counter = clicks: 0\n");
}

TEST_F(ScriptMode, BadLinesAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"bogus\n", "line 1: unknown command 'bogus'"},
        {"frames 1\nframes ten\n", "line 2: frames needs a whole number of frames, got 'ten'"},
        {"wait -1\n", "line 1: wait needs seconds, got '-1'"},
        {"# only a comment\nclock tomorrow\n", "line 2: clock needs +SECONDS or set ISO-TIME"},
        {"clock set noon\n", "line 1: clock set needs a time such as 2026-01-05T10:00:00Z, got 'noon'"},
        {"send\n", "line 1: send needs a message type"},
        {"send T int:abc\n", "line 1: 'abc' is not an int"},
        {"send T long:5\n", R"(line 1: payload 'long:5' is not int:N, float:X, double:X, doubles:[X,...], strings:["S",...] or string:S)"},
        {"send T double:1e", "line 1: '1e' is not a number"},
        {"send T doubles:[1,,2]", "line 1: '[1,,2]' is not a list of numbers such as [1,2.5]"},
        {"send T strings:[\"a\",2]", R"(line 1: '["a",2]' is not a JSON array of strings such as ["a","b"])"},
        {"orientation sideways\n", "line 1: orientation needs landscape or portrait, got 'sideways'"},
        {"click\n", "line 1: click needs an object path"},
        {"pause now\n", "line 1: pause takes nothing after it"},
        {"screenshot shot.bmp\n", "line 1: screenshot needs a .png file, got 'shot.bmp'"},
        {"ads maybe\n", "line 1: ads needs complete, fail, skip or never, got 'maybe'"},
        {"store keep\n", "line 1: store needs approve, cancel, fail, hold, release or unavailable, got 'keep'"},
        {"links all\n", "line 1: links takes nothing after it"},
        {"http get x\n", "line 1: http needs answer, fail, hold, release or requests, got 'get'"},
        {"http requests https://a.test/\n", "line 1: http requests takes nothing after it"},
        {"events now\n", "line 1: events takes nothing after it"},
        {"http fail\n", "line 1: http fail needs an address"},
        {"http answer https://a.test/\n", "line 1: http answer needs an address and a file"},
        {"http answer https://a.test/ body.json 99\n", "line 1: http answer needs a status from 100 to 599, got '99'"},
        {"http hold https://a.test/ now\n", "line 1: http hold takes only an address"},
        {"sounds now\n", "line 1: sounds takes nothing after it"},
        {"signin maybe\n",
         "line 1: signin needs ok, not-ready, offline, refused, empty-code, cancelled, faulted, has-user, silent or state, got 'maybe'"},
        {"cloud get\n", "line 1: cloud needs print, put FILE, hold or release, got 'get'"},
        {"analytics soon\n", "line 1: analytics needs ready, unavailable, never or print, got 'soon'"},
        {"apps\n", "line 1: apps needs installed, absent or error, got ''"},
        {"cloud put\n", "line 1: cloud put needs a file"},
        {"cloud hold now\n", "line 1: cloud hold takes nothing after it"},
        // Values whose conversion to frames, clock ticks or a float would overflow.
        {"wait 1e300\n", "line 1: wait 1e300 is longer than the longest wait, 1000000 seconds"},
        {"frames 1\nwait 1000001\n", "line 2: wait 1000001 is longer than the longest wait, 1000000 seconds"},
        {"clock +1e300\n", "line 1: clock +1e300 moves the clock further than 1000000000 seconds"},
        {"clock +1e12\n", "line 1: clock +1e12 moves the clock further than 1000000000 seconds"},
        {"clock +-1e10\n", "line 1: clock +-1e10 moves the clock further than 1000000000 seconds"},
        {"send T float:1e39\n", "line 1: '1e39' is outside the float range"},
        {"send T float:-3.5e38\n", "line 1: '-3.5e38' is outside the float range"},
        {"send T int:3000000000\n", "line 1: '3000000000' is not an int"},
    };
    for (const Case& c : cases) {
        const auto parsed = app::Script::Parse(c.script);
        // Fatal, because the message checked next has meaning just for a failed parse.
        ASSERT_FALSE(parsed.ok()) << c.script;
        EXPECT_EQ(parsed.message(), c.error);
    }
    // The first two lines are valid, yet nothing is printed: the whole script is parsed before its
    // first command runs.
    EXPECT_EQ(RunScript("scene\nframes 1\nbogus\n"), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "line 3: unknown command 'bogus'\n");
}

TEST_F(ScriptMode, TheLongestValuesStillParseAndAByteOrderMarkIsSkipped) {
    // The limits are inclusive: 1000000 seconds parses where 1000001 is refused, and the clock may
    // move by 1e9 seconds either way. An explicit inf is a valid float, unlike a finite number too
    // large for one.
    for (const char* script :
         {"wait 1000000\n", "clock +1e9\nclock +-1e9\n", "send T float:3.4e38\nsend T float:inf\n", "\xEF\xBB\xBFscene\nframes 1\n"}) {
        const auto parsed = app::Script::Parse(script);
        EXPECT_TRUE(parsed.ok()) << script << ": " << parsed.message();
    }
    // The literal is split because a hex escape takes in as many hex digits as follow it: written
    // together, the "f" of "frames" would become part of \xBF. The "s" of "scene" above is no hex
    // digit, so that one needs no split.
    EXPECT_EQ(RunScript("\xEF\xBB\xBF"
                        "frames 1\nscene\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), std::string(app_test::kSceneName) + "\n");
}

TEST_F(ScriptMode, AScriptThatIsAFolderOrMissingIsRefusedWithExitTwo) {
    // Run is called directly here, since RunScript would replace the path with a script file of
    // its own.
    options.script = folder;
    EXPECT_EQ(Run(), 2);
    EXPECT_NE(err.str().find("is a folder"), std::string::npos) << err.str();
    options.script = folder / "missing.script";
    EXPECT_EQ(Run(), 2);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
}

TEST_F(ScriptMode, WatchLinesPrintNumbersAndArraysSoTheyReadBack) {
    struct Case {
        const char* sent;
        const char* printed;
    };
    // Numbers print in a short form that still reads back to the same value: 40 stays "40", and
    // 12.000000178813934 keeps all its digits. Lists lose the spaces after their commas. In the
    // raw strings a \n is a backslash and a letter, so it reaches the script as a JSON escape and
    // does not break the line.
    const Case cases[] = {
        {"double:0", "double:0"},
        {"double:40", "double:40"},
        {"double:100", "double:100"},
        {"double:0.1", "double:0.1"},
        {"double:12.7", "double:12.7"},
        {"double:1e30", "double:1e+30"},
        {"double:-3", "double:-3"},
        {"double:2.5e303", "double:2.5e+303"},
        {"double:12.000000178813934", "double:12.000000178813934"},
        {"double:inf", "double:inf"},
        {"double:-inf", "double:-inf"},
        {"double:nan", "double:nan"},
        {"float:0.1", "float:0.1"},
        {"float:40", "float:40"},
        {"doubles:[40, 0.1, 1e30, inf]", "doubles:[40,0.1,1e+30,inf]"},
        {"doubles:[]", "doubles:[]"},
        {R"(strings:["1","196 Quattuordecillion"])", R"(strings:["1","196 Quattuordecillion"])"},
        {R"(strings:["say \"hi\"","back\\slash","line\nbreak","\u0001"])",
         R"(strings:["say \"hi\"","back\\slash","line\nbreak","\u0001"])"},
        {"strings:[]", "strings:[]"},
    };
    // The watch comes first, since a message sent before it would not be printed.
    std::string script = "watch T\n";
    std::string expected;
    for (const Case& c : cases) {
        script += std::string("send T ") + c.sent + "\n";
        expected += std::string("T ") + c.printed + "\n";
    }
    ASSERT_EQ(RunScript(script), 0) << err.str();
    EXPECT_EQ(out.str(), expected);

    // Each printed line, sent again, prints the same.
    std::string again = "watch T\n";
    // Sends the printed forms this time, such as "double:1e+30" in place of "double:1e30". Getting
    // the same output shows that printing and parsing agree.
    for (const Case& c : cases) again += std::string("send T ") + c.printed + "\n";
    ASSERT_EQ(RunScript(again), 0) << err.str();
    EXPECT_EQ(out.str(), expected);
}

TEST_F(ScriptMode, LinksAndSoundsPrintWhatStartedSinceTheLastCall) {
    // Nothing has opened a link or played a sound, so the counts are 0, and asking for the sounds
    // twice is allowed.
    ASSERT_EQ(RunScript("frames 1\nlinks\nsounds\nsounds\n"), 0) << err.str();
    EXPECT_EQ(out.str(), "links 0\nsounds 0\nsounds 0\n");
}

TEST_F(ScriptMode, AdsDecidesHowTheNextVideoEnds) {
    // The choice is made before the click that starts the video, and the two frames give the
    // result time to reach the text. The second "ads" command replaces the first, so one run
    // covers both endings.
    ASSERT_EQ(RunScript("frames 1\n"
                        "ads fail\n"
                        "click Screens/Landscape/WatchAd\n"
                        "frames 2\n"
                        "print Screens/Landscape/AdResult\n"
                        "ads complete\n"
                        "click Screens/Landscape/WatchAd\n"
                        "frames 2\n"
                        "print Screens/Landscape/AdResult\n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "Screens/Landscape/AdResult = not watched\nScreens/Landscape/AdResult = watched\n");
}

TEST_F(ScriptMode, TreeListsTheSceneThenThePersistentObjects) {
    ASSERT_EQ(RunScript("frames 1\ntree\n"), 0) << err.str();
    const std::string tree = out.str();
    // rfind with position 0 matches at the very start or not at all, so it works as a "starts
    // with" check.
    EXPECT_EQ(tree.rfind("Screens active=true\nScreens/Landscape active=true\n", 0), 0u) << tree;
    EXPECT_NE(tree.find("Screens/Landscape/Locked active=true interactable=false\n"), std::string::npos);
    // The two flags are independent: an inactive button can still be marked interactable, and
    // Locked above is the reverse.
    EXPECT_NE(tree.find("Screens/Landscape/Inactive active=false interactable=true\n"), std::string::npos);
    // What `click` would find: a switched-off component takes no click.
    EXPECT_NE(tree.find("Screens/Landscape/SwitchedOff active=true interactable=false\n"), std::string::npos);
    EXPECT_NE(tree.find("Screens/Landscape/Label active=true text=\"Hello World\"\n"), std::string::npos);
    EXPECT_NE(tree.find("Screens/Portrait active=false\n"), std::string::npos);
    // The platform's pump is a persistent object, listed after the scene.
    EXPECT_GT(tree.find("PlatformServices active=true\n"), tree.find("Screens/Portrait/PortraitButton"));
}

TEST_F(ScriptMode, TapPressesOnlyTheTopmostElementAtTheButtonsCentre) {
    struct Case {
        std::string target;
        int status;
        std::string error;  // the start of the error line
    };
    // Unlike click, which presses Under in the test of all commands, tap respects what lies on
    // top. A locked button still blocks the one behind it, so BehindLocked fails although Locked
    // itself takes no press. Item0 is visible in its list, while Item2 lies beyond the visible
    // part.
    const Case cases[] = {
        {"Screens/Landscape/Over", 0, ""},
        {"Screens/Landscape/List/Content/Item0", 0, ""},
        {"Screens/Landscape/Under", 1, "line 2: button 'Screens/Landscape/Under' is covered by 'Screens/Landscape/Over'"},
        {"Screens/Landscape/BehindLocked", 1, "line 2: button 'Screens/Landscape/BehindLocked' is covered by 'Screens/Landscape/Locked'"},
        {"Screens/Landscape/Locked", 1, "line 2: button 'Screens/Landscape/Locked' is not interactable"},
        {"Screens/Landscape/SwitchedOff", 1, "line 2: button 'Screens/Landscape/SwitchedOff' is not interactable"},
        {"Screens/Landscape/Inactive", 1, "line 2: button 'Screens/Landscape/Inactive' is not active"},
        {"Screens/Landscape/List/Content/Item2", 1, "line 2: button 'Screens/Landscape/List/Content/Item2' is scrolled out of view"},
        {"Screens/Portrait/PortraitButton", 1, "line 2: button 'Screens/Portrait/PortraitButton' is not active"},
        {"Screens/Landscape/RedBox", 1, "line 2: no button at 'Screens/Landscape/RedBox'"},
        {"Screens/Nope", 1, "line 2: no object at 'Screens/Nope'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Clicks are saved, so each case needs fresh data for its counter to read exactly 1.
        std::filesystem::remove_all(options.dataDir);
        EXPECT_EQ(RunScript("frames 1\ntap " + c.target + "\nprint Screens/Landscape/Counter\n"), c.status) << err.str();
        if (c.status == 0) {
            EXPECT_EQ(out.str(), "Screens/Landscape/Counter = clicks: 1\n");
            // A successful tap has no error line to compare.
            continue;
        }
        EXPECT_EQ(err.str().substr(0, c.error.size()), c.error) << err.str();
    }
}

TEST_F(ScriptMode, ClockFollowsTheSystemWithoutClockFlagAndMovesByScript) {
    // With no start time set, the app's clock follows the system clock.
    options.clock.reset();
    ASSERT_EQ(RunScript("clock +86400\nframes 1\nprint Screens/Landscape/ClockText\n"), 0) << err.str();
    const std::string line = out.str();
    // Skips the "= " and keeps 19 characters, as in "2026-01-05T10:00:00", so any fraction of a
    // second is dropped before the Z goes back on.
    const std::string stamp = line.substr(line.find("= ") + 2, 19) + "Z";  // to the second
    engine::SystemTime shown;
    ASSERT_TRUE(engine::ParseIsoTime(stamp, shown)) << line;
    const auto ahead = std::chrono::duration_cast<std::chrono::hours>(shown - std::chrono::system_clock::now()).count();
    // The script added 24 hours, but the system clock is read later than the text was made, so the
    // gap is slightly shorter and truncates to 23. 24 is allowed for when no time is lost.
    EXPECT_GE(ahead, 23);
    EXPECT_LE(ahead, 24);
}

}  // namespace

}  // namespace app_test
