#pragma once
#include <filesystem>

#include "app/command_line.h"
#include "engine/core/result.h"

namespace engine {
class Engine;
}

namespace app {

class SteerableClock;

// What a script drives: the app (windowed or headless), or a test's stand-in.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual engine::Engine& GetEngine() = 0;
    // Draws the current screen through the software renderer into a PNG.
    virtual engine::Status SaveScreenshot(const std::filesystem::path& file) = 0;
    virtual void SetOrientation(StartOrientation orientation) = 0;
    // The device clock a script may move; null when there is none to move.
    virtual SteerableClock* ScriptClock() = 0;
};

}  // namespace app
