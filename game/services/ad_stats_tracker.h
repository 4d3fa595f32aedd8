#pragma once
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

// The analytics reporter on "TimeTracker". Here it opens the online part of start-up: the hosted
// services' readiness check, then, 1 s after they report ready, the sign-in's connectivity probe;
// any other answer (or none within 10 s) enters the game without sign-in.
class AdStatsTracker : public engine::Component {
public:
    static constexpr float kProbeDelaySeconds = 1.0f;
    static constexpr float kReadinessTimeoutSeconds = 10.0f;

protected:
    void OnEnable() override;

private:
    void NotReady(const char* status);
    engine::Routine OnDelayGoScene();
    engine::Routine ReadinessTimeout();

    bool m_started = false;
    bool m_answered = false;
};

}  // namespace game
