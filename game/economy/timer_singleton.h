#pragma once
#include <string>

#include "engine/bus/message_bus.h"
#include "engine/core/component.h"

namespace engine {
class Engine;
}

namespace game {

// The one clock of the app, on the persistent "GameTimer": writes the leaving stamps, answers
// the time-away queries and changes scenes through "LoadScene". A later copy that arrives
// with another scene removes its whole object in its awake.
class TimerSingleton : public engine::Component {
public:
    // The scene being played or loaded; set only by "OnStartChangeScene", so empty until the
    // first change of a run. Suffix of the per-scene stamp key.
    std::string ActiveScene;
    // Written by the event clock; nothing here reads it.
    bool isActiveEvent = false;

    // The registered clock of this engine; when none is, the first one found in the loaded
    // scene or the persistent objects is registered and kept across loads. Null without one.
    static TimerSingleton* instance(engine::Engine& engine);

    // Seconds since the app last went to the background or quit; 0 without that stamp.
    float getTimeOfflineSeconds() const;
    // Seconds left of an unmanaged card's cycle, measured from the per-scene stamp.
    float getTimeLeft(const std::string& genName) const;
    // Seconds left of a managed card's cycle: a card away longer than its time left resumes
    // where it stood (offline earnings pay the time away). NumGen does not change the answer.
    float getTimeManager(const std::string& genName, int NumGen) const;

    void OnStartChangeScene(const std::string& sceneName);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    enum class Query { Unmanaged, Managed };
    float TimeLeft(const std::string& genName, Query query) const;
    void WriteLeavingStamps();
};

}  // namespace game
