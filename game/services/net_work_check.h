#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/net/http.h"

namespace engine {
class PlatformPump;
}

namespace game {

// The connectivity flag on the persistent "GameTimer": the platform's probe runs every 3 s after
// each answer; until the first answer the game counts as offline.
class NetWorkCheck : public engine::Component {
public:
    // True when the last probe finished without an error (a time-out is an error).
    bool networkState = false;

    bool getNetWorkStatus() const { return networkState; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine checkInternetConnection();
    void CancelProbe();

    engine::HttpRequestId m_request = 0;
    engine::Handle<engine::PlatformPump> m_requestOn;  // the platform that has it
    bool m_reported = false;                           // the state has been logged once
};

}  // namespace game
