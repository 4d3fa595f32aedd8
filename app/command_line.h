#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/renderer_choice.h"
#include "engine/device/clock.h"

namespace app {

enum class StartOrientation { Landscape, Portrait };
enum class WindowMode { Window, Headless };

// What the command line asked for.
struct AppOptions {
    std::filesystem::path dataDir;  // empty: the user's data folder
    StartOrientation orientation = StartOrientation::Landscape;
    std::string scene;  // empty: the first scene
    WindowMode mode = WindowMode::Window;
    std::optional<int64_t> frames;
    std::filesystem::path screenshot;
    std::filesystem::path script;
    std::optional<uint64_t> seed;
    std::optional<engine::SystemTime> clock;
    RendererChoice renderer = RendererChoice::Auto;
    std::string probeUrl;            // empty: the built-in connectivity probe address
    std::string dealUrl;             // empty: the shipped weekend-deal document
    std::string eventUrl;            // empty: the shipped event schedule
    std::string timeUrl;             // empty: device:time, this computer's clock
    std::filesystem::path cloudDir;  // empty: "idle-empire-cloud" beside the user's data folder (window runs)
    std::string databaseUrl;         // empty: the cloud is the cloud folder (or memory)
};

// Parses the arguments after the program name. Help and version end the program at once.
class CommandLine {
public:
    enum class Action { Run, Help, Version, Error };
    struct Outcome {
        Action action = Action::Run;
        AppOptions options;
        std::string error;  // one line naming the bad flag or value
    };

    static Outcome Parse(const std::vector<std::string>& args);
    static std::string Usage();
    static std::string Version();
};

}  // namespace app
