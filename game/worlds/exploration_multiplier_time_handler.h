#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

// The profit multiplier a collected exploration pays, on "Exploration": counts its seconds
// down in real time (also while the game is closed or another world is shown), shows it as a
// badge on the entry buttons and tells every card of the world its value. A new multiplier
// replaces the running one.
class ExplorationMultiplierTimeHandler : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr float kBroadcastDelay = 0.3f;

    // Set by the scene: the buttons carrying the badge (child 1, with "MultiplierText" and
    // "Timer"), and the seconds shown once a multiplier ends.
    std::vector<engine::Handle<engine::SceneObject>> btnMultiplier;
    float timeShowup = 0.0f;

    // State.
    bool OnStartTime = false;
    float timeShowupTemp = 0.0f;
    double numExplorationMultiplier = 0.0;

    // {seconds, multiplier}.
    void OnStartMultiplierExploration(const std::vector<double>& reward);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Badge {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<engine::Text> multiplier;
        engine::Handle<engine::Text> timer;
    };

    void Apply();
    void End();
    void CatchUp();
    void Store();
    void ShowBadges(bool shown);
    void ShowTimer();

    std::vector<Badge> m_badges;
    long m_shownSecond = -1;
};

}  // namespace game
