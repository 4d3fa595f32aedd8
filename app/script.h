#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bus/payload.h"
#include "engine/core/result.h"
#include "engine/device/clock.h"

namespace app {

// One command of a script file.
struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        ClockAdvance,
        ClockSet,
        Pause,
        Resume,
        Quit,
        Orientation,
        Click,
        Tap,
        Escape,
        Send,
        Print,
        Active,
        Save,
        Scene,
        Watch,
        Tree,
        Screenshot,
        Ads,
        Store,
        Links,
        Notifications,
        Sounds,
        Http,
        SignIn,
        Cloud,
        Events,
        Analytics,
        Apps
    };
    Kind kind = Kind::Frames;
    int line = 0;
    int64_t count = 0;        // frames
    double seconds = 0.0;     // wait, clock +
    engine::SystemTime time;  // clock set
    std::string argument;     // path, type, key, file, orientation or outcome
    engine::Payload payload;  // send
    std::string action;       // http: answer, fail, hold, release, requests; cloud: print, put, hold, release
    std::string file;         // http answer: the body's file; cloud put: the record's file
    int status = 200;         // http answer
};

// A parsed script: one command a line, '#' starts a comment, blank lines are skipped.
class Script {
public:
    // Fails with "line N: message" at the first bad line.
    static engine::Result<Script> Parse(std::string_view source);
    const std::vector<ScriptCommand>& commands() const { return m_commands; }

private:
    std::vector<ScriptCommand> m_commands;
};

}  // namespace app
