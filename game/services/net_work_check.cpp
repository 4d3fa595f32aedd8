#include "game/services/net_work_check.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace game {
namespace {
constexpr float kProbeInterval = 3.0f;

struct ProbeAnswer {
    bool done = false;
    bool online = false;
    std::string error;
};
}  // namespace

void NetWorkCheck::Start() { StartRoutine(checkInternetConnection()); }

void NetWorkCheck::OnDisable() { CancelProbe(); }

void NetWorkCheck::CancelProbe() {
    // No engine lookup here: this also runs while the engine tears its objects down.
    if (engine::Platform* services = engine::Platform::Follow(m_requestOn); services && m_request) services->probe().Cancel(m_request);
    m_request = 0;
    m_requestOn = {};
}

engine::Routine NetWorkCheck::checkInternetConnection() {
    while (true) {
        // Shared with the callback, which may outlive this routine.
        auto answer = std::make_shared<ProbeAnswer>();
        m_requestOn = engine::Platform::LinkOf(GetEngine());
        if (engine::Platform* services = engine::Platform::Follow(m_requestOn)) {
            m_request = services->probe().Check([answer](bool online, const std::string& error) {
                answer->done = true;
                answer->online = online;
                answer->error = error;
            });
        } else {
            answer->done = true;
            answer->error = "no platform services";
        }
        // A plain pointer to the frame's own copy: GCC 12 destroys an owning capture of a
        // co_await temporary twice when the routine is destroyed while it waits.
        const ProbeAnswer* waiting = answer.get();
        co_await engine::WaitUntil([waiting] { return waiting->done; });
        m_request = 0;
        m_requestOn = {};
        if (!m_reported || answer->online != networkState) {
            if (answer->online) {
                engine::Log::Info("connectivity probe: online");
            } else {
                engine::Log::Warning("connectivity probe: offline (" + answer->error + ")");
            }
            m_reported = true;
        }
        networkState = answer->online;
        co_await engine::WaitSeconds(kProbeInterval);
    }
}

}  // namespace game
