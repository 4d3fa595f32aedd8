/*
 * Runs the app from start to exit and checks what it leaves behind: the status, the error text,
 * the save and the screenshots. The AppRun tests build an app::App inside the test process, while
 * the AppBinary tests, built when IDLE_APP_BINARY is defined, start the finished program through a
 * shell. Both share a fixture that gives each test its own temporary folder. A test sets the
 * options or arguments first, runs, and only then opens the save or reads the captured output.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/app.h"
#include "app_test_scene.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/save/data_folder_lock.h"
#include "engine/save/save_store.h"

namespace app_test {

namespace {

// Raises SIGTERM on its third frame, as a shell's kill would; counts the frames it saw.
class Terminator : public engine::Component, public engine::UpdatesEachFrame {
protected:
    void Update() override {
        // Saved before the signal is raised, so the frame that raises it is counted too. Any later
        // frame would overwrite the 3 that the test expects.
        GetStore().Save("FramesSeen", static_cast<int32_t>(GetTime().frameCount()));
        if (GetTime().frameCount() == 3) std::raise(SIGTERM);
    }
    // Written from the quit callback alone, so a run that ends without it leaves the key out and
    // Saved answers "<missing>".
    void OnApplicationQuit() override { GetStore().Save("QuitSeen", true); }
};

// Options, registrar and streams are members so that a test can change them before calling Run.
// They keep their values between runs in one test, and the streams go on growing unless cleared.
class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for tests within one process: process 4711 gets idle-apprun-4711-0, then
        // idle-apprun-4711-1.
        folder = std::filesystem::temp_directory_path() / ("idle-apprun-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process with the same id may have left a folder of this name behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        options.mode = app::WindowMode::Headless;
        // Only named here, not created. The test without a display depends on that when it checks
        // that the folder does not exist.
        options.dataDir = folder / "data";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The App is local to the call, so it is destroyed before the caller gets the status and looks
    // into the save.
    int Run(const std::string& firstScene = app_test::kSceneName) {
        app::App application(options, firstScene, registrar, out, err);
        return application.Run();
    }
    // Opens the save anew and returns the value as text, so a boolean and a number are compared
    // the same way, as "true" or "3". A key that was not saved gives "<missing>" rather than
    // failing here.
    std::string Saved(const std::string& key) {
        engine::SaveStore store;
        EXPECT_TRUE(store.Open(options.dataDir / "save.db").ok());
        const auto value = store.Raw(key);
        return value ? engine::SaveStore::ToText(*value) : "<missing>";
    }

    std::filesystem::path folder;
    app::AppOptions options;
    app::App::Registrar registrar = app_test::RegisterAppTestScene;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(AppRun, HeadlessRunsItsFramesThenQuitsWithTheSaveSynced) {
    options.frames = 5;
    EXPECT_EQ(Run(), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // ClickRecorder writes this key when the app quits, so reading it back through a second store
    // shows that the last write reached the file.
    EXPECT_EQ(Saved("QuitSeen"), "true");
}

TEST_F(AppRun, MissingFirstSceneIsNamedWithStatusTwo) {
    options.frames = 5;
    EXPECT_EQ(Run("sabelton_SplashScreen"), 2);
    EXPECT_EQ(err.str(), "idle-empire: scene 'sabelton_SplashScreen' is missing\n");
    registrar = nullptr;
    EXPECT_EQ(Run(), 2);
    // The text of the first run is still in err, so this searches for a part instead of comparing
    // the whole.
    EXPECT_NE(err.str().find("no scenes are registered"), std::string::npos);
    // Run still passes the default scene name, so the message naming 'Elsewhere' shows that
    // options.scene takes precedence over it.
    options.scene = "Elsewhere";
    registrar = app_test::RegisterAppTestScene;
    err.str("");
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(err.str(), "idle-empire: scene 'Elsewhere' is missing\n");
}

TEST_F(AppRun, UnreadableScriptIsABadValue) {
    // The folder exists but nothing creates this file, so reading it has to fail.
    options.script = folder / "missing.script";
    EXPECT_EQ(Run(), 2);
    EXPECT_NE(err.str().find("--script"), std::string::npos);
}

TEST_F(AppRun, ScreenshotAtTheEndHasTheOrientationsSize) {
    struct Case {
        app::StartOrientation orientation;
        int width, height;
    };
    for (const Case& c : {Case{app::StartOrientation::Landscape, 1280, 720}, Case{app::StartOrientation::Portrait, 720, 1280}}) {
        options.frames = 2;
        options.orientation = c.orientation;
        options.screenshot = folder / "end.png";
        ASSERT_EQ(Run(), 0) << err.str();
        SDL_Surface* image = IMG_Load(options.screenshot.c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, c.width);
        EXPECT_EQ(image->h, c.height);
        SDL_FreeSurface(image);
        // Both cases use the same path. Without the removal, a portrait run that wrote nothing
        // would be judged on the landscape image.
        std::filesystem::remove(options.screenshot);
    }
}

TEST_F(AppRun, TerminationSignalQuitsTheOrdinaryWay) {
    registrar = [](engine::SceneManager& scenes) {
        scenes.Register("Doomed", [](engine::Scene& scene) { scene.CreateObject("Terminator").AddComponent<Terminator>(); });
    };
    // Only an upper limit: if the signal were ignored the run would still end, but with a
    // FramesSeen other than 3.
    options.frames = 1000;
    EXPECT_EQ(Run("Doomed"), 0) << err.str();
    EXPECT_EQ(Saved("FramesSeen"), "3");
    EXPECT_EQ(Saved("QuitSeen"), "true");
}

#ifdef IDLE_APP_BINARY
// The built program, started as a person or CI would.
class AppBinary : public AppRun {
protected:
    // The shell splits args into words and sends both outputs to files in the test's folder. Each
    // start overwrites them, so Read gives the output of the latest start.
    int Start(const std::string& args) {
        const std::string command =
            std::string(IDLE_APP_BINARY) + " " + args + " >" + (folder / "stdout").string() + " 2>" + (folder / "stderr").string();
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked. The -1
        // for an abnormal end cannot be mistaken for an exit code, which lies between 0 and 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const char* name) {
        std::ifstream in(folder / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AppBinary, AnswersHelpVersionAndBadFlags) {
    if (!std::filesystem::exists(IDLE_APP_BINARY)) GTEST_SKIP() << "idle-empire is not built";
    EXPECT_EQ(Start("--help"), 0);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the output begins with the text.
    EXPECT_EQ(Read("stdout").rfind("usage: idle-empire", 0), 0u);
    EXPECT_EQ(Start("--version"), 0);
    EXPECT_EQ(Read("stdout").rfind("idle-empire ", 0), 0u);
    EXPECT_EQ(Start("--headless --frames=-3"), 2);
    EXPECT_EQ(Read("stderr"), "idle-empire: --frames: '-3' is not a whole number of frames\n");
    EXPECT_EQ(Start("--headless --fast"), 2);
    EXPECT_EQ(Read("stderr"), "idle-empire: unknown option '--fast' (see --help)\n");
}

TEST_F(AppBinary, StartsAndQuitsHeadless) {
    if (!std::filesystem::exists(IDLE_APP_BINARY)) GTEST_SKIP() << "idle-empire is not built";
    const std::string args = "--headless --frames 3 --data-dir " + options.dataDir.string();
#ifdef IDLE_APP_HAS_SCENES
    EXPECT_EQ(Start(args), 0) << Read("stderr");
    EXPECT_TRUE(std::filesystem::exists(options.dataDir / "save.db"));
#else
    // Without scenes built in, the program still has to start, name the scene it wanted and exit
    // with 2.
    EXPECT_EQ(Start(args), 2);
    EXPECT_NE(Read("stderr").find("scene 'sabelton_SplashScreen' is missing"), std::string::npos);
#endif
}

#ifdef IDLE_APP_HAS_SCENES
TEST_F(AppBinary, ASecondCopyOnTheSameDataFolderSaysSoAndExitsOne) {
    if (!std::filesystem::exists(IDLE_APP_BINARY)) GTEST_SKIP() << "idle-empire is not built";
    const std::string args = "--headless --frames 3 --data-dir " + options.dataDir.string();
    // The program has not run yet, so the test creates the folder that it is about to lock.
    std::filesystem::create_directories(options.dataDir);
    {
        // The test itself plays the first copy. The lock lasts until the end of this block, which
        // is why the same command succeeds after it.
        const engine::DataFolderLock first = engine::DataFolderLock::Take(options.dataDir);
        ASSERT_TRUE(first.held()) << first.message();
        EXPECT_EQ(Start(args), 1);
        EXPECT_EQ(Read("stderr"), "idle-empire: the data folder " + options.dataDir.string() + " is in use by another copy of the game\n");
        EXPECT_FALSE(std::filesystem::exists(options.dataDir / "save.db")) << "the second copy wrote the save";
    }
    EXPECT_EQ(Start(args), 0) << Read("stderr");
    EXPECT_TRUE(std::filesystem::exists(options.dataDir / "save.db"));
}

TEST_F(AppBinary, WithoutADisplayTheWindowSaysSoBeforeOpeningOrWritingAnything) {
    if (!std::filesystem::exists(IDLE_APP_BINARY)) GTEST_SKIP() << "idle-empire is not built";
    // Without any display the program could find.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(IDLE_APP_BINARY) +
                                " --frames 3 --data-dir " + options.dataDir.string() + " 2>" + (folder / "stderr").string();
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    // Removing the variables does not guarantee failure, since SDL may find a display by other
    // means; there is then nothing to check.
    if (WEXITSTATUS(raw) == 0) GTEST_SKIP() << "SDL found a display here all the same";
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string errors = Read("stderr");
    EXPECT_NE(errors.find("idle-empire: no display to open a window on"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("audio"), std::string::npos) << "audio opened before the display was checked:\n" << errors;
    EXPECT_FALSE(std::filesystem::exists(options.dataDir)) << "the data folder was written first";
}
#endif

// SDL's offscreen driver, asked for by name, is a 1024x768 display that needs no screen.
TEST_F(AppBinary, TheWindowFitsTheDisplayAndStaysOnItWhenItTurns) {
    if (!std::filesystem::exists(IDLE_APP_BINARY)) GTEST_SKIP() << "idle-empire is not built";
    // One picture is taken before the first turn and one after it. The start and the two turns
    // should log three window lines in all.
    std::ofstream(folder / "turn.txt") << "frames 2\nscreenshot " << (folder / "portrait.png").string()
                                       << "\norientation landscape\nframes 2\nscreenshot " << (folder / "landscape.png").string()
                                       << "\norientation portrait\nframes 2\nquit\n";
    const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(IDLE_APP_BINARY) +
                                " --portrait --data-dir " + options.dataDir.string() + " --script " + (folder / "turn.txt").string() +
                                " >/dev/null 2>" + (folder / "stderr").string();
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Read("stderr");

    // "window: WxH at X,Y on a display of DWxDH at DX,DY", once at the start and at every turn.
    struct Place {
        int w, h, x, y, dw, dh, dx, dy;
    };
    std::vector<Place> places;
    std::istringstream lines(Read("stderr"));
    for (std::string line; std::getline(lines, line);) {
        Place p{};
        // sscanf returns how many fields it filled, so only a line with all eight numbers counts
        // and other log lines are passed over.
        if (std::sscanf(line.c_str(), "[info] window: %dx%d at %d,%d on a display of %dx%d at %d,%d", &p.w, &p.h, &p.x, &p.y, &p.dw, &p.dh,
                        &p.dx, &p.dy) == 8) {
            places.push_back(p);
        }
    }
    // Has to stop the test on failure, because places[0] and places[1] are used below.
    ASSERT_EQ(places.size(), 3u) << Read("stderr");
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        SCOPED_TRACE(i);
        // Index 1 is the turn to landscape; 0 is the portrait start and 2 the turn back.
        const bool portrait = i != 1;
        EXPECT_EQ(p.h > p.w, portrait);
        // Dividing the longer side by the shorter lets one ratio serve both orientations. The
        // tolerance allows for whole pixels: 432 by 768 gives 1.778.
        EXPECT_NEAR(static_cast<double>(std::max(p.w, p.h)) / std::min(p.w, p.h), 16.0 / 9.0, 0.01);
        // Compared with the display's own origin, which need not be 0,0.
        EXPECT_GE(p.x, p.dx);
        EXPECT_GE(p.y, p.dy);
        EXPECT_LE(p.x + p.w, p.dx + p.dw) << "off the right edge";
        EXPECT_LE(p.y + p.h, p.dy + p.dh) << "off the bottom";
    }
    // The screenshots are the window's size: the whole game, scaled.
    for (const auto& [file, place] : {std::pair{"portrait.png", places[0]}, std::pair{"landscape.png", places[1]}}) {
        SDL_Surface* image = IMG_Load((folder / file).string().c_str());
        ASSERT_NE(image, nullptr) << file;
        EXPECT_EQ(image->w, place.w) << file;
        EXPECT_EQ(image->h, place.h) << file;
        SDL_FreeSurface(image);
    }
}
#endif

}  // namespace

}  // namespace app_test
