/*
 * Boots SDL and the engine, drives the frame loop and takes everything down again. Run calls
 * Start, and a nonzero code from it leads straight to Shutdown; otherwise Loop runs until a return
 * or a quit signal, and Finish takes the screenshot, quits the engine and shuts down. Loop
 * alternates between asking the script for its next step and ticking the engine, with window
 * events handled just before a tick. Events change flags such as m_focused and m_closeRequested,
 * which UpdatePause and Loop act on. ApplyScreenSize is where m_width and m_height change, so
 * device, input and screenshots agree on one size.
 */
#include "app/app.h"

#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/clip_recipe.h"
#include "app/input_router.h"
#include "app/offscreen_target.h"
#include "app/quit_signals.h"
#include "app/renderer_choice.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/sdl_audio.h"
#include "app/steerable_clock.h"
#include "app/synthesizer.h"
#include "app/ui_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/platform/platform.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_hit_test.h"
#include "game/common/app_identity.h"

namespace app {
namespace {

// A square counts as portrait: 720x720 gives true, so F2 on a square window turns it to landscape.
bool IsPortrait(int width, int height) { return width <= height; }

// The shipped tables: $IDLE_DATA_DIR when set (as the scene builders read them), else the build's.
std::filesystem::path ShippedData() {
    // A variable that is set but empty counts as unset; an empty path would otherwise resolve
    // against the working directory.
    if (const char* overridden = std::getenv("IDLE_DATA_DIR"); overridden && *overridden) return overridden;
#ifdef IDLE_APP_DATA_DIR
    return IDLE_APP_DATA_DIR;
#else
    return "data";
#endif
}

// Linux without a DRM render node has no GPU for GL: its GL would be a software one.
bool NoGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    // With the error_code overload a missing /dev/dri gives an end iterator instead of an
    // exception, so the loop body never runs and the answer is "no GPU". A node such as renderD128
    // is enough to say there is one; card0 alone is not.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) return false;
    }
    return true;
#else
    return false;
#endif
}

// The renderer's GL reports who rasterises; only asked of a GL renderer, whose context is current.
std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The match on "opengl" also takes in SDL's "opengles2". An empty result means the renderer is
    // not a GL one, or that it would not name itself.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).find("opengl") == std::string_view::npos)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Looked up through SDL at run time, so the program needs no GL library at link time; a failed
    // lookup leaves the pointer null and the result empty.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

}  // namespace

// Only stores its arguments; nothing is started before Run. The two streams are held by reference
// and must outlive the App.
App::App(AppOptions options, std::string firstScene, Registrar registrar, std::ostream& out, std::ostream& err)
    : m_options(std::move(options)), m_firstScene(std::move(firstScene)), m_registrar(std::move(registrar)), m_out(out), m_err(err) {}

// After a normal Run this second pass finds the pointers null and m_sdlStarted false. It does real
// work when an exception leaves Run halfway.
App::~App() { Shutdown(); }

// Unlike ShippedData this does not look at IDLE_DATA_DIR, so overriding the tables leaves the
// sound recipes where they were.
std::filesystem::path App::AudioRecipeFolder() {
#ifdef IDLE_APP_DATA_DIR
    return std::filesystem::path(IDLE_APP_DATA_DIR) / "audio";
#else
    return std::filesystem::path("data") / "audio";
#endif
}

int App::Run() {
    m_runStart = std::chrono::steady_clock::now();
    // Cleared before the handlers go in: the other way round, a signal arriving between the two
    // calls would be forgotten. A request left from an earlier run would end Loop before its first
    // turn.
    QuitSignals::Clear();
    QuitSignals::Install();
    // A failed Start may leave any part of the members built. Shutdown copes with that, and the
    // engine's Quit is not called because the run never began.
    if (const int code = Start(); code != 0) {
        Shutdown();
        return code;
    }
    Loop();
    Finish();
    return m_exitCode;
}

// Builds everything in dependency order and returns the exit code, 0 for success. The engine comes
// first because clips, scenes, platform and input all hang on it; the script is parsed before the
// platform because its presence picks the platform; the scene is loaded last, when all it may use
// is in place. On failure nothing is undone here, that is left to Run.
int App::Start() {
    const bool headless = m_options.mode == WindowMode::Headless;
    // The app turns SIGINT and SIGTERM into a quit itself, the same with and without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Zero starts no subsystem. Video is added by CheckDisplay, which a headless run skips.
    if (SDL_Init(0) != 0) {
        m_err << "idle-empire: SDL did not start: " << SDL_GetError() << '\n';
        return 1;
    }
    // Set only after SDL_Init succeeded, so that Shutdown calls SDL_Quit exactly when there is
    // something to quit.
    m_sdlStarted = true;
    IMG_Init(IMG_INIT_PNG);
    // Before anything is opened or written: with no display the run ends here, saying so.
    if (!headless) {
        if (engine::Status display = CheckDisplay(); !display) {
            m_err << "idle-empire: " << display.message() << "; --headless runs without a window\n";
            return 1;
        }
    }

    engine::EngineOptions options;
    options.dataFolder = m_options.dataDir.empty() ? engine::Device::DefaultDataFolder() : m_options.dataDir;
    auto clock = m_options.clock ? std::make_unique<SteerableClock>(*m_options.clock) : std::make_unique<SteerableClock>();
    // The raw pointer is taken before ownership moves into the options. It stays valid only while
    // the engine keeps this clock, which is why ScriptClock compares addresses before handing it
    // out.
    m_clock = clock.get();
    options.clock = std::move(clock);
    if (!headless) {
        std::unique_ptr<SdlAudio> audio = SdlAudio::Open();
        // Taken before the move for the same reason as the clock. A headless run never gets here,
        // so m_audio stays null and RegisterClips takes its silent branch.
        m_audio = audio.get();
        options.audio = std::move(audio);
    }
    m_engine = std::make_unique<engine::Engine>(std::move(options));
    if (const engine::Status& folder = m_engine->dataFolderStatus(); !folder) {
        m_err << "idle-empire: " << folder.message() << '\n';
        return 1;
    }
    // Seeded before scenes are registered or loaded, so what they draw from the device's generator
    // starts from the given seed.
    if (m_options.seed) m_engine->GetDevice().random().Seed(*m_options.seed);
    namespace identity = game::app_identity;
    static_assert(identity::Version == IDLE_VERSION, "game/common/app_identity.h must follow the project's version");
    m_engine->GetDevice().SetApp(
        {std::string(identity::ProductName), std::string(identity::Version), std::string(identity::PackageIdentifier)});
    // Without a window nobody is there to see a browser: links are only recorded.
    if (headless) m_engine->GetDevice().RecordLinksOnly();
    RegisterClips();
    if (m_registrar) m_registrar(m_engine->GetScenes());

    const std::string scene = m_options.scene.empty() ? m_firstScene : m_options.scene;
    // Checked before the script, the fonts and the window, so a mistyped scene name ends the run
    // without a window flashing up.
    if (!m_engine->GetScenes().IsRegistered(scene)) {
        m_err << "idle-empire: scene '" << scene << "' is missing";
        if (m_engine->GetScenes().RegisteredNames().empty()) m_err << " (no scenes are registered yet)";
        m_err << '\n';
        return 2;
    }

    if (!m_options.script.empty()) {
        std::error_code folderCheck;
        // Opening a folder as a stream can succeed on Linux and fail only at the first read, hence
        // the separate check and clearer message. The error_code keeps a missing path from
        // throwing; it goes on to the "cannot read" message below.
        if (std::filesystem::is_directory(m_options.script, folderCheck)) {
            m_err << "idle-empire: --script: '" << m_options.script.string() << "' is a folder, not a script file\n";
            return 2;
        }
        std::ifstream in(m_options.script, std::ios::binary);
        std::stringstream text;
        // An empty file sets the fail bit on text, not on in, so it passes the check below and
        // reaches Script::Parse as an empty string.
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            m_err << "idle-empire: --script: cannot read '" << m_options.script.string() << "'\n";
            return 2;
        }
        engine::Result<Script> parsed = Script::Parse(text.str());
        if (!parsed) {
            m_err << parsed.message() << '\n';
            return 1;
        }
        // The runner keeps working through this object as its host, and GetEngine dereferences
        // m_engine, so Shutdown drops the runner before the engine.
        m_script = std::make_unique<ScriptRunner>(std::move(parsed).value(), *this, m_out);
        m_scriptRunning = true;
    }

    // A script decides how every video ends, and headless runs (CI) never go on the network;
    // a player in a window gets the local overlay videos and real HTTP.
    engine::PlatformSettings settings;
    settings.shippedData = ShippedData();
    settings.storeCatalogue = settings.shippedData / "store" / "products.json";
    // Each address is set only when its option was given; an empty option leaves the platform's
    // own setting alone.
    if (!m_options.dealUrl.empty()) settings.documentAddresses["weekendDeal"] = m_options.dealUrl;
    if (!m_options.eventUrl.empty()) settings.documentAddresses["eventScheduleUrl"] = m_options.eventUrl;
    if (!m_options.timeUrl.empty()) settings.documentAddresses["timeServiceUrl"] = m_options.timeUrl;
    if (!m_options.probeUrl.empty()) settings.probeUrl = m_options.probeUrl;
    // Every data folder of the machine shares one cloud, so a second folder plays a new install.
    if (!m_options.cloudDir.empty()) settings.cloudFolder = m_options.cloudDir;
    else if (!m_script && !headless) settings.cloudFolder = engine::Device::DefaultDataFolder().parent_path() / "idle-empire-cloud";
    settings.database.url = m_options.databaseUrl;
    // Decided once, by whether a script was given and not by whether it is still running: a window
    // that stays open after its script ends keeps the scripted platform.
    m_platform = m_script || headless ? engine::Platform::CreateScripted(std::move(settings))
                                      : engine::Platform::CreateLocal(*m_engine, std::move(settings));
    m_platform->AttachTo(*m_engine);

    m_fonts = std::make_unique<FontLibrary>();
    // Not fatal: the failure is logged and the run goes on.
    if (engine::Status opened = m_fonts->Open(); !opened) engine::Log::Error(opened.message());

    // Created before the first ApplyScreenSize, which passes the viewport on only when the router
    // exists.
    m_input = std::make_unique<InputRouter>(*m_engine);
    const bool portrait = m_options.orientation == StartOrientation::Portrait;
    // Portrait swaps the sides, so 1280x720 becomes 720x1280. OpenWindow reads this size as its
    // wish and then replaces it with what the window really got.
    ApplyScreenSize(portrait ? kLandscapeHeight : kLandscapeWidth, portrait ? kLandscapeWidth : kLandscapeHeight);
    if (!headless) {
        if (engine::Status opened = OpenWindow(); !opened) {
            m_err << "idle-empire: " << opened.message() << "; --headless runs without a window\n";
            return 1;
        }
        // Headless runs keep the engine's deterministic estimate.
        m_measure = std::make_unique<TextLayout>(*m_fonts);
        // The callback captures this and uses m_measure, so Shutdown must uninstall it before
        // releasing the layout.
        engine::TextMeasure::Install([this](const engine::Text& text) {
            // The size comes first and holds no '|', so the first bar always ends it and a bar
            // inside the text cannot make two keys equal.
            std::string key = std::to_string(text.fontSize()) + '|' + text.text();
            if (auto found = m_measured.find(key); found != m_measured.end()) return found->second;
            // Bounds the cache for text that keeps changing. The test runs before the insert, so
            // the map grows to 257 entries; the next new text empties it and leaves 1.
            if (m_measured.size() > 256) m_measured.clear();
            const float width = m_measure->Width(text.Runs());
            m_measured.emplace(std::move(key), width);
            return width;
        });
    }
    m_engine->GetScenes().LoadScene(scene);
    return 0;
}

// Needs the engine, and runs before the first scene is loaded so that its sounds are known by
// then. A broken recipe costs only its own clip: the error is logged and the remaining ones are
// still registered.
void App::RegisterClips() {
    // The folder is copied into the callback, so the hint does not depend on this App. A missing
    // clip "coin" reads "no recipe <folder>/coin.json".
    m_engine->GetAudio().SetMissingClipHint(
        [folder = AudioRecipeFolder()](std::string_view name) { return "no recipe " + (folder / (std::string(name) + ".json")).string(); });
    std::vector<std::string> errors;
    const std::vector<ClipRecipe> recipes = ClipRecipe::LoadFolder(AudioRecipeFolder(), errors);
    for (const std::string& error : errors) engine::Log::Error("audio recipe: " + error);
    // Silent runs only need the lengths; a real device gets the samples from a worker thread that
    // starts after the first frame, so the first frame neither waits for the music nor shares the
    // machine with its synthesis.
    if (m_audio) {
        m_audio->DeclareClips(recipes);
        return;
    }
    for (const ClipRecipe& recipe : recipes) m_engine->GetAudio().RegisterClip(recipe.name, Synthesizer::TotalDuration(recipe));
}

// Brings up SDL's video and events and refuses a driver that would show nothing. It must succeed
// before OpenWindow, which relies on video being up.
engine::Status App::CheckDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return engine::Status::Fail(std::string("cannot open a window: ") + SDL_GetError());
    // Without a display SDL falls back to drivers nobody can see; only take those when asked to.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Accepted only when the variable names exactly the driver in use: "offscreen" picked by SDL
    // on its own fails, while SDL_VIDEODRIVER=offscreen passes.
    if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
        return engine::Status::Fail("no display to open a window on");
    }
    return engine::Status::Ok();
}

WindowRect App::UsableArea(int display) const {
    // A successful call that reports an empty area counts as no answer and falls through to the
    // full bounds, so callers never fit a window into zero space.
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0) return {area.x, area.y, area.w, area.h};
    if (SDL_GetDisplayBounds(display, &area) == 0 && area.w > 0 && area.h > 0) return {area.x, area.y, area.w, area.h};
    // No answer: as much room as the window asks for.
    return {0, 0, m_width + 2 * kFrameSide, m_height + kFrameTop + kFrameSide};
}

void App::LogWindowPlace() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_window.get(), &x, &y);
    SDL_GetWindowSize(m_window.get(), &w, &h);
    // SDL returns a negative index on failure; it is then treated as display 0.
    const WindowRect usable = UsableArea(std::max(0, SDL_GetWindowDisplayIndex(m_window.get())));
    engine::Log::Info("window: " + std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(x) + "," + std::to_string(y) +
                      " on a display of " + std::to_string(usable.w) + "x" + std::to_string(usable.h) + " at " + std::to_string(usable.x) +
                      "," + std::to_string(usable.y));
}

// Needs CheckDisplay to have passed, m_fonts to exist and ApplyScreenSize to have set the wanted
// size. A failure leaves whatever was created in the members for Shutdown to release.
engine::Status App::OpenWindow() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The game's logical size, scaled down when the display is smaller (a 1280-high portrait
    // window on a 1080-high screen).
    const WindowRect place = FitWindow(m_width, m_height, UsableArea(0));
    m_window.reset(SDL_CreateWindow("Idle Empire", place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!m_window) return engine::Status::Fail(std::string("cannot open a window: ") + SDL_GetError());
    LogWindowPlace();
    SDL_SetWindowMinimumSize(m_window.get(), 240, 240);
    CreateRenderer();
    if (!m_renderer) return engine::Status::Fail(std::string("no renderer for the window: ") + SDL_GetError());
    m_ui = std::make_unique<UiRenderer>(m_renderer.get(), *m_fonts);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer.get(), &info);
    const std::string gl = GlRendererOf(m_renderer.get());
    engine::Log::Info("window: video driver " + driver + ", renderer " + (info.name ? info.name : "?") +
                      (gl.empty() ? "" : " (" + gl + ")"));
    // The window manager may grant another size than asked for, so it is read back. These are
    // window units, the same as mouse positions, and not the pixels of a high-DPI display.
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window.get(), &w, &h);
    ApplyScreenSize(w, h);
    return engine::Status::Ok();
}

// Accelerated keeps whatever the GPU route gives, even a GL that draws on the CPU; Auto gives that
// up for the software renderer. Both fall back to software when creation fails, and the remaining
// choice goes there directly. If that fails as well, m_renderer stays null and OpenWindow reports
// it.
void App::CreateRenderer() {
    const RendererChoice choice = m_options.renderer;
    if (choice == RendererChoice::Accelerated || (choice == RendererChoice::Auto && !NoGpuDevice())) {
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_ACCELERATED));
        if (m_renderer && choice == RendererChoice::Auto) {
            if (const std::string gl = GlRendererOf(m_renderer.get()); IsSoftwareGl(gl)) {
                engine::Log::Info("window: GL draws on the CPU (" + gl + "); using the software renderer");
                // SDL allows one renderer per window, so this one must be gone before the software
                // renderer is created below.
                m_renderer.reset();
            }
        }
    } else if (choice == RendererChoice::Auto) {
        engine::Log::Info("window: no GPU device; using the software renderer");
    }
    if (m_renderer) return;
    // Without this SDL would present the software renderer's frame through a GL texture, which
    // on a software GL costs most of what the software renderer saves.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
}

// Callers must be ready for null, which is also the answer before Start has built the engine and
// after Shutdown.
SteerableClock* App::ScriptClock() {
    // Only while the device still uses the app's clock (a component may have swapped it).
    if (!m_engine || !m_clock || &m_engine->GetDevice().clock() != m_clock) return nullptr;
    return m_clock;
}

// The single path by which a new size reaches the device and the input; needs the engine. Sizes
// are in window units: 1280x720 sets LandscapeLeft, 720x1280 sets Portrait.
void App::ApplyScreenSize(int width, int height) {
    // A zero or negative side is dropped and the last usable size stays, so nothing downstream
    // sees an empty screen.
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    engine::Device& device = m_engine->GetDevice();
    device.SetScreen({width, height});
    device.SetOrientation(IsPortrait(width, height) ? engine::Orientation::Portrait : engine::Orientation::LandscapeLeft);
    if (m_input) m_input->SetViewport({static_cast<float>(width), static_cast<float>(height)});
}

void App::SetOrientation(StartOrientation orientation) {
    const bool portrait = orientation == StartOrientation::Portrait;
    // Compares shapes, not sizes: a window the player has resized keeps its size when it already
    // has the wanted orientation.
    if (portrait == IsPortrait(m_width, m_height)) return;
    if (!m_window) {
        // Turning the device swaps the screen's sides.
        ApplyScreenSize(m_height, m_width);
        return;
    }
    // The other logical size, fitted to the display the window is on, around the same centre
    // and kept on that display.
    const int logicalWidth = portrait ? kLandscapeHeight : kLandscapeWidth;
    const int logicalHeight = portrait ? kLandscapeWidth : kLandscapeHeight;
    const WindowRect usable = UsableArea(std::max(0, SDL_GetWindowDisplayIndex(m_window.get())));
    WindowRect current;
    SDL_GetWindowPosition(m_window.get(), &current.x, &current.y);
    SDL_GetWindowSize(m_window.get(), &current.w, &current.h);
    const WindowRect size = FitWindow(logicalWidth, logicalHeight, usable);
    const WindowRect place = KeepOnScreen(current, size.w, size.h, usable);
    SDL_SetWindowSize(m_window.get(), place.w, place.h);
    SDL_SetWindowPosition(m_window.get(), place.x, place.y);
    // Applied at once instead of waiting for SDL's size event, so a script that turns the screen
    // sees the new size in its very next step.
    ApplyScreenSize(place.w, place.h);
    LogWindowPlace();
}

// Turns focus and minimise flags into a pause. It runs after window events and once more when a
// script ends, which catches up on flags that changed while the script had control.
void App::UpdatePause() {
    // While a script runs, only the script pauses the game, so a run does not depend on focus.
    if (m_scriptRunning) return;
    const bool paused = !m_focused || m_minimised;
    // Only a change goes further, so the engine and the audio are told once per transition
    // although this is called for each window event.
    if (paused == m_engine->paused()) return;
    m_engine->Pause(paused);
    if (m_audio) {
        if (paused) m_audio->Suspend();
        else m_audio->Wake();
    }
    // Starts timing afresh, so the time spent paused is not handed to the game as one long frame.
    if (!paused) m_pacer.Reset();
}

void App::PollReminders() {
    // Every loop turn, also paused: a reminder falls due while the game sits in the background.
    if (m_platform) m_platform->notifications().Poll(m_engine->GetDevice().clock().UtcNow(), m_engine->paused());
}

// Each turn either asks the script for a step or runs one frame. Script frames are not charged to
// --frames: a script that waits 3 frames followed by --frames 10 gives 13 ticks.
void App::Loop() {
    const bool headless = m_options.mode == WindowMode::Headless;
    // -1 stands for no limit; the countdown below touches only positive values, so it never
    // reaches 0 from there.
    int64_t framesLeft = m_options.frames.value_or(-1);
    int64_t owed = 0;
    m_pacer.SetRate(m_engine->targetFrameRate());
    m_pacer.Reset();
    while (!QuitSignals::Requested()) {
        PollReminders();
        // The script is asked only when the frames it wanted have run. A request for 3 takes owed
        // from 3 to 0 over three ticks, then Continue is called again. The continue at the end
        // goes back through the loop test, so a signal can stop a script that never needs a frame.
        if (m_scriptRunning && owed == 0) {
            const ScriptRunner::Step step = m_script->Continue();
            if (step.state == ScriptRunner::State::NeedsFrames) {
                owed = step.frames;
            } else if (step.state == ScriptRunner::State::Failed) {
                // Flushed first so that the script's own output comes before the error when both
                // go to one terminal.
                m_out.flush();
                m_err << m_script->error() << '\n';
                m_exitCode = 1;
                return;
            } else if (step.state == ScriptRunner::State::Quit) {
                return;
            } else {
                m_scriptRunning = false;
                UpdatePause();
                // A headless script is the whole run unless --frames asks for more.
                if (headless && framesLeft < 0) return;
            }
            continue;
        }
        // With --frames 0 no tick happens, yet Finish still runs and can take the screenshot of
        // the freshly loaded scene.
        if (!m_scriptRunning && framesLeft == 0) return;
        if (m_window) {
            PumpEvents();
            if (m_closeRequested) return;
            if (m_engine->paused() && !m_scriptRunning) {
                if (!m_minimised) Present();
                // A null event pointer waits without removing anything, so PumpEvents still gets
                // the event that woke it. The 100 ms limit keeps reminders polled about ten times
                // a second while paused, and paused turns use up no frames.
                SDL_WaitEventTimeout(nullptr, 100);
                continue;
            }
        }
        // At least 1, since the step length is divided by it.
        const int fps = std::max(1, m_engine->targetFrameRate());
        // Headless and scripted frames have a fixed length, 1/60 s at 60 fps, so their outcome
        // does not depend on the machine's speed. Otherwise the time really passed is used.
        const float dt = headless || m_scriptRunning ? 1.0f / static_cast<float>(fps) : m_pacer.Lap();
        m_engine->Tick(dt);
        if (m_window) Present();
        // After the first frame, shown or not (a window that starts minimised presents nothing).
        if (m_audio) m_audio->StartSynthesis();
        if (m_scriptRunning) --owed;
        else if (framesLeft > 0) --framesLeft;
        if (m_engine->quitRequested()) return;
        // Without a window there is no waiting and frames run as fast as they can. A scripted
        // window is still paced, though its step length is fixed.
        if (m_window) {
            m_pacer.SetRate(fps);
            m_pacer.Wait();
        }
    }
}

// The screenshot comes first because it draws the live engine, which Quit and Shutdown then end. A
// failed one turns exit code 0 into 1 and leaves an earlier failure as it is.
void App::Finish() {
    if (!m_options.screenshot.empty()) {
        if (engine::Status saved = SaveScreenshot(m_options.screenshot); !saved) {
            m_err << "idle-empire: " << saved.message() << '\n';
            if (m_exitCode == 0) m_exitCode = 1;
        }
    }
    m_out.flush();
    // Every component hears the quit, then the save store syncs.
    m_engine->Quit();
    Shutdown();
}

// Order matters: the measuring callback goes before the layout it uses; script, input and platform
// go before the engine they work on; the UI renderer goes before the SDL renderer, and that before
// its window; fonts outlive both drawing targets built on them; SDL quits last. It must work on a
// half-built App and when called twice.
void App::Shutdown() {
    if (m_measure) engine::TextMeasure::Install({});
    m_measure.reset();
    m_script.reset();
    m_input.reset();
    if (m_platform) m_platform->Detach();
    m_platform.reset();
    m_engine.reset();
    // Both pointed into objects the engine owned and would dangle from here on.
    m_audio = nullptr;
    m_clock = nullptr;
    m_offscreen.reset();
    m_ui.reset();
    m_renderer.reset();
    m_window.reset();
    m_fonts.reset();
    QuitSignals::Restore();
    if (m_sdlStarted) {
        IMG_Quit();
        SDL_Quit();
        m_sdlStarted = false;
    }
}

void App::Present() {
    if (!m_renderer || !m_ui) return;
    int w = 0, h = 0;
    // Drawing uses real pixels, which on a high-DPI display exceed the window size: a 1280x720
    // window at scale 2 has 2560x1440 of them.
    SDL_GetRendererOutputSize(m_renderer.get(), &w, &h);
    m_ui->DrawFrame(*m_engine, w, h);
    SDL_RenderPresent(m_renderer.get());
    if (!m_presentedOnce) {
        m_presentedOnce = true;
        const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - m_runStart;
        engine::Log::Info("window: first frame " + std::to_string(std::lround(since.count())) + " ms after start");
    }
}

// Draws the current state anew into an offscreen target instead of copying the window, so it works
// headless and gives m_width by m_height pixels whatever the display's scale.
engine::Status App::SaveScreenshot(const std::filesystem::path& file) {
    if (!m_fonts) return engine::Status::Fail("screenshot: the renderer is not ready");
    if (!m_offscreen) m_offscreen = std::make_unique<OffscreenTarget>(*m_fonts);
    // The target is kept between calls, so it is resized each time in case the screen was turned
    // or resized since.
    if (engine::Status sized = m_offscreen->Resize(m_width, m_height); !sized) return sized;
    if (engine::Status drawn = m_offscreen->Render(*m_engine); !drawn) return drawn;
    return m_offscreen->SavePng(file);
}

void App::ScreenshotToDataFolder() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    // The result is 30 characters plus the terminator, well inside the buffer.
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
    const std::filesystem::path file = m_engine->GetDevice().dataFolder() / name;
    if (engine::Status saved = SaveScreenshot(file); !saved) engine::Log::Error(saved.message());
    else engine::Log::Info("screenshot saved to " + file.string());
}

void App::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

// Passes pointer input on in window units and only records close requests; Loop acts on them once
// the queue is empty.
void App::HandleEvent(const SDL_Event& event) {
    const auto point = [](float x, float y) { return engine::Vec2{x, y}; };
    switch (event.type) {
        case SDL_QUIT: m_closeRequested = true; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: m_focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: m_focused = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: m_minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: m_minimised = false; break;
                // SDL sends this for resizes by the program as well as by the user, unlike the
                // plain resized event.
                case SDL_WINDOWEVENT_SIZE_CHANGED: ApplyScreenSize(event.window.data1, event.window.data2); break;
                case SDL_WINDOWEVENT_CLOSE: m_closeRequested = true; break;
                default: break;
            }
            UpdatePause();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; their mouse copies are ignored.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                m_input->PointerDown(point(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement is passed on only while the left button is held, so hovering does not reach
            // the router.
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
                m_input->PointerMove(point(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                m_input->PointerUp(point(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger at a time works the UI, as one mouse does.
            const engine::Vec2 p = point(event.tfinger.x * static_cast<float>(m_width), event.tfinger.y * static_cast<float>(m_height));
            const auto finger = static_cast<int64_t>(event.tfinger.fingerId);
            // The first finger down owns the pointer until it lifts; -1 means no owner. Other
            // fingers fail both tests, so their moves and lifts cannot disturb a drag.
            if (event.type == SDL_FINGERDOWN && m_touchFinger < 0) {
                m_touchFinger = finger;
                m_input->PointerDown(p);
            } else if (finger == m_touchFinger) {
                if (event.type == SDL_FINGERMOTION) {
                    m_input->PointerMove(p);
                } else if (event.type == SDL_FINGERUP) {
                    m_input->PointerUp(p);
                    m_touchFinger = -1;
                }
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The position is asked for separately so the scroll goes to whatever lies under the
            // cursor.
            SDL_GetMouseState(&x, &y);
            float dx = event.wheel.preciseX, dy = event.wheel.preciseY;
            // SDL reports flipped ("natural") scrolling with reversed signs; undoing it gives the
            // router one direction convention.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            m_input->Wheel(point(static_cast<float>(x), static_cast<float>(y)), {dx, dy});
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key down must not keep turning the window or writing screenshots.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F2) {
                SetOrientation(IsPortrait(m_width, m_height) ? StartOrientation::Landscape : StartOrientation::Portrait);
            } else if (event.key.keysym.sym == SDLK_F12) {
                ScreenshotToDataFolder();
            } else if (event.key.keysym.sym == SDLK_ESCAPE) {
                (void)engine::PressCancel(*m_engine);
            }
            break;
        default: break;
    }
}

}  // namespace app
