#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/placement_ads.h"
#include "engine/platform/placement_callback_list.h"
#include "engine/platform/video_outcome.h"

namespace engine {

// A placement network for tests and script mode. It has a video at every placement unless told
// otherwise; a show ends as scripted at the next poll: complete (complete, dismiss, close),
// skip (dismiss, close), fail (fail to load) or never (nothing).
class ScriptedPlacementAds : public IPlacementAds {
public:
    void SetHasVideo(bool hasVideo) { m_hasVideo = hasVideo; }
    // Whether a cache request makes a video ready (at the next poll).
    void SetCacheFills(bool fills) { m_cacheFills = fills; }
    void SetInitialized(bool initialized) { m_initialized = initialized; }
    void SetNextOutcome(VideoOutcome outcome) { m_next = outcome; }
    void SetDefaultOutcome(VideoOutcome outcome) { m_default = outcome; }
    // Plays a phone's full-screen ad (leaves the app) unless told it is an in-game overlay.
    void SetShowLeavesApp(bool leaves) { m_showLeavesApp = leaves; }
    bool ShowLeavesApp() const override { return m_showLeavesApp; }
    // Ends the shows left waiting by NeverCompletes; false when none waits.
    bool FinishWaiting(VideoOutcome outcome);

    int showCount() const { return m_shows; }
    int cacheCount() const { return m_caches; }
    // Shows that a listener refused through shouldDisplayRewardedVideo.
    int refusedCount() const { return m_refused; }
    bool autoCache() const { return m_autoCache; }
    size_t callbackCount() const { return m_callbacks.size(); }
    size_t waitingCount() const { return m_waiting.size(); }

    bool IsInitialized() const override { return m_initialized; }
    void SetAutoCacheAds(bool autoCache) override { m_autoCache = autoCache; }
    bool HasRewardedVideo(const std::string& location) override;
    void CacheRewardedVideo(const std::string& location) override;
    void ShowRewardedVideo(const std::string& location) override;
    CallbacksId AddCallbacks(PlacementAdsCallbacks callbacks) override { return m_callbacks.Add(std::move(callbacks)); }
    void RemoveCallbacks(CallbacksId id) override { m_callbacks.Remove(id); }
    void Poll() override;

private:
    struct Show {
        std::string location;
        VideoOutcome outcome;
    };
    void Deliver(const Show& show);

    PlacementCallbackList m_callbacks;
    std::vector<Show> m_due;
    std::vector<std::string> m_waiting;
    std::vector<std::string> m_cacheRequests;
    std::optional<VideoOutcome> m_next;
    VideoOutcome m_default = VideoOutcome::Complete;
    int m_shows = 0;
    int m_caches = 0;
    int m_refused = 0;
    bool m_hasVideo = true;
    bool m_cacheFills = true;
    bool m_initialized = true;
    bool m_autoCache = false;
    bool m_showLeavesApp = true;
};

}  // namespace engine
