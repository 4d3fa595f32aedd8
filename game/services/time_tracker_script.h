#pragma once
#include "engine/core/component.h"

namespace engine {
class Engine;
}

namespace game {

// The play-time tracker on the persistent "TimeTracker": adds up the time spent in the app
// across runs (restarting after a whole day away) and runs the reporter's cash-achievement
// check every 120 s of play. A second tracker arriving with a scene removes its whole object.
class TimeTrackerScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr float kCashCheckSeconds = 120.0f;

    // Seconds of play since the app was last away a whole day. Summed in a double: a float
    // stops growing by frame steps once it passes 2^19 s (about 146 h of a game left open).
    // Saved as a float under "TimeSpentInApp".
    double TimeSpentInApp = 0.0;
    float cashTimeTrack = 0.0f;

    // The registered tracker of this engine; when none is, the first one found in the loaded
    // scene or the persistent objects is registered and kept across loads. Null without one.
    static TimeTrackerScript* instance(engine::Engine& engine);

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void LoadPlayTime();
    void SaveLeaving();
};

}  // namespace game
