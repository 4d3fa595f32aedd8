#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace game {

// The launch videos beside the Empire popup: up to five a rolling day, each of which cuts three
// hours off every running room countdown. Opens its popup when the rooms' watch button asks.
class LaunchTimeManager : public engine::Component {
public:
    static constexpr int32_t kVideosPerDay = 5;
    static constexpr float kCutSeconds = 10800.0f;
    // Below each popup copy: the text that says how many videos are left.
    static constexpr const char* kMessagePath = "LookingToLunch/MessageText";

    // Set by the scene: the popup copies, one per orientation.
    std::vector<engine::Handle<engine::SceneObject>> launchPopup;

    int32_t numLunchAds = kVideosPerDay;  // launch videos left in the current day

    void OnShowLaunchPopup();
    void OnCloseLaunchPopup();
    // Bus handlers.
    void OnShowWatchLauch();
    void OnLaunchAds();

    // The popup's text for a count.
    static std::string MessageFor(int32_t videosLeft);

protected:
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

private:
    void DayCheck();
    void OpenPopup();
    void ShowPopups(bool shown);
};

}  // namespace game
