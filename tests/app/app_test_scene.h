#pragma once
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace app_test {

// A scene of known elements for the app's tests: shapes at known places in a landscape copy,
// a portrait copy with its own marker, overlapping and blocked buttons, a list that scrolls,
// a click counter and a label showing the device clock.
inline constexpr const char* kSceneName = "AppTestScene";
void BuildAppTestScene(engine::Scene& scene);
void RegisterAppTestScene(engine::SceneManager& scenes);

// Shows the landscape or the portrait copy as the device is turned, as the game's screens do.
class OrientationFollower : public engine::Component, public engine::UpdatesEachFrame {
protected:
    void Awake() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow();
};

// Counts clicks per button, shows the total, saves it and reports each click on the bus;
// notes start-up, pauses and the quit in the save, so tests can see the lifecycle.
class ClickRecorder : public engine::Component, public engine::UpdatesEachFrame {
public:
    int Count(const std::string& button) const;
    int Total() const { return m_total; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Record(const std::string& button);
    std::map<std::string, int> m_counts;
    int m_total = 0;
};

}  // namespace app_test
