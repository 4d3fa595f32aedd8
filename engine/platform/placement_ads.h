#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// What a placement network tells its listeners; any of them may be left empty.
struct PlacementAdsCallbacks {
    std::function<void(const std::string& location, int reward)> didCompleteRewardedVideo;
    std::function<void(const std::string& location)> didDismissRewardedVideo;
    // Asked just before a video shows; any listener answering false stops it (nothing else follows).
    std::function<bool(const std::string& location)> shouldDisplayRewardedVideo;
    std::function<void(bool status)> didInitialize;
    std::function<void(const std::string& location)> didCloseRewardedVideo;
    std::function<void(const std::string& location)> didClickRewardedVideo;
    std::function<void(const std::string& location)> didCacheRewardedVideo;
    std::function<void(const std::string& location)> didDisplayRewardedVideo;
    // A video asked for (cached or shown) could not be had.
    std::function<void(const std::string& location, const std::string& error)> didFailToLoadRewardedVideo;
};

// A rewarded-video network with named placements ("locations"), a cache per placement and
// listener callbacks, all run on the main thread.
class IPlacementAds {
public:
    using CallbacksId = uint64_t;
    static constexpr const char* kDefaultLocation = "Default";

    virtual ~IPlacementAds() = default;

    virtual bool IsInitialized() const = 0;
    // Caches the next video by itself at start and after every show.
    virtual void SetAutoCacheAds(bool autoCache) = 0;
    virtual bool HasRewardedVideo(const std::string& location) = 0;
    virtual void CacheRewardedVideo(const std::string& location) = 0;
    virtual void ShowRewardedVideo(const std::string& location) = 0;
    virtual CallbacksId AddCallbacks(PlacementAdsCallbacks callbacks) = 0;
    virtual void RemoveCallbacks(CallbacksId id) = 0;
    // Once a frame, on the main thread.
    virtual void Poll() {}
    // Whether showing a video takes the app to the background (a phone's full-screen ad does;
    // the desktop overlay plays inside the running game).
    virtual bool ShowLeavesApp() const { return true; }
};

}  // namespace engine
