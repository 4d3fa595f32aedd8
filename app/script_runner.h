#pragma once
#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "app/script.h"
#include "app/script_host.h"
#include "engine/bus/message_bus.h"

namespace engine {
class SceneObject;
}

namespace app {

// Runs a script against its host. The host owns the frame loop: Continue runs commands until
// one needs frames, and the host steps that many before calling again, so the commands before
// the first frames or wait run before the first frame.
class ScriptRunner {
public:
    enum class State { NeedsFrames, Finished, Quit, Failed };
    struct Step {
        State state = State::Finished;
        int64_t frames = 0;
    };

    ScriptRunner(Script script, ScriptHost& host, std::ostream& out);

    Step Continue();
    // "line N: message" once Failed.
    const std::string& error() const { return m_error; }

private:
    bool Execute(const ScriptCommand& command, Step& step);
    // A press where a player would press: the topmost element at the button's centre.
    bool Tap(const ScriptCommand& command);
    void PrintTree(const engine::SceneObject& object);
    bool Fail(const ScriptCommand& command, const std::string& message);

    Script m_script;
    ScriptHost& m_host;
    std::ostream& m_out;
    size_t m_next = 0;
    std::string m_error;
    std::set<std::string, std::less<>> m_watched;
    engine::Subscription m_watch;
};

}  // namespace app
