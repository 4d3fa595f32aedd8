#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/command_line.h"
#include "app/font_library.h"
#include "app/frame_pacer.h"
#include "app/script_host.h"
#include "app/sdl_ptr.h"
#include "app/text_layout.h"
#include "app/window_fit.h"

namespace engine {
class Engine;
class Platform;
class SceneManager;
}  // namespace engine

namespace app {

class InputRouter;
class OffscreenTarget;
class ScriptRunner;
class SdlAudio;
class SteerableClock;
class UiRenderer;

// The program: boots the engine with the scenes, opens the window (or none with --headless),
// runs the frame loop and the script, turns window events into input and lifecycle calls, and
// quits the ordinary way (quit, save sync) however the run ends.
class App final : public ScriptHost {
public:
    using Registrar = std::function<void(engine::SceneManager&)>;
    static constexpr int kLandscapeWidth = 1280;
    static constexpr int kLandscapeHeight = 720;

    App(AppOptions options, std::string firstScene, Registrar registrar, std::ostream& out, std::ostream& err);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The exit status: 0, 1 (a script error or a failed screenshot) or 2 (a missing scene,
    // an unreadable script).
    int Run();

    engine::Engine& GetEngine() override { return *m_engine; }
    engine::Status SaveScreenshot(const std::filesystem::path& file) override;
    void SetOrientation(StartOrientation orientation) override;
    SteerableClock* ScriptClock() override;

    // Where recipes for the synthesised clips are read from.
    static std::filesystem::path AudioRecipeFolder();

private:
    int Start();
    void Loop();
    void Finish();
    void Shutdown();
    // The video subsystem and a display to show it on; checked first of all.
    engine::Status CheckDisplay();
    engine::Status OpenWindow();
    // The part of a display a window may use (less task bars); the window's own size when SDL
    // cannot tell.
    WindowRect UsableArea(int display) const;
    void LogWindowPlace() const;
    // The accelerated renderer, unless --renderer or a GL that draws on the CPU says software.
    void CreateRenderer();
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);
    void ApplyScreenSize(int width, int height);
    void UpdatePause();
    void PollReminders();
    void Present();
    void ScreenshotToDataFolder();
    void RegisterClips();

    AppOptions m_options;
    std::string m_firstScene;
    Registrar m_registrar;
    std::ostream& m_out;
    std::ostream& m_err;

    std::unique_ptr<FontLibrary> m_fonts;
    // Measures text widths for the game (the ticker) in a window, cached by content and size.
    std::unique_ptr<TextLayout> m_measure;
    std::unordered_map<std::string, float> m_measured;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::Platform> m_platform;
    std::unique_ptr<InputRouter> m_input;
    std::unique_ptr<ScriptRunner> m_script;
    std::unique_ptr<OffscreenTarget> m_offscreen;
    std::unique_ptr<UiRenderer> m_ui;
    RendererPtr m_renderer;
    WindowPtr m_window;
    SteerableClock* m_clock = nullptr;  // owned by the engine's device
    SdlAudio* m_audio = nullptr;        // owned by the engine; null when silent
    FramePacer m_pacer;
    int m_width = kLandscapeWidth;
    int m_height = kLandscapeHeight;
    int64_t m_touchFinger = -1;
    bool m_scriptRunning = false;
    bool m_focused = true;
    bool m_minimised = false;
    bool m_closeRequested = false;
    bool m_sdlStarted = false;
    int m_exitCode = 0;
    std::chrono::steady_clock::time_point m_runStart;
    bool m_presentedOnce = false;
};

}  // namespace app
