#pragma once
#include <functional>

namespace engine {

// Runs once per show, on the main thread and never inside ShowRewardedVideo: true only when the
// video was watched to the end; false when it could not be shown or was closed early.
using RewardedVideoDone = std::function<void(bool completed)>;

// A mediation layer for rewarded videos: asked whether a video is ready, then shows it.
class IMediationAds {
public:
    virtual ~IMediationAds() = default;

    virtual bool IsRewardedVideoReady() = 0;
    virtual void ShowRewardedVideo(RewardedVideoDone done) = 0;
    // Once a frame, on the main thread.
    virtual void Poll() {}
    // Whether showing a video takes the app to the background (a phone's full-screen ad does;
    // the desktop overlay plays inside the running game).
    virtual bool ShowLeavesApp() const { return true; }
};

}  // namespace engine
