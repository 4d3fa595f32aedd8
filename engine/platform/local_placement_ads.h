#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/placement_ads.h"
#include "engine/platform/placement_callback_list.h"
#include "engine/platform/platform_settings.h"
#include "engine/platform/video_outcome.h"

namespace engine {

class Engine;

// The placement network a desktop player meets: each placement caches one video in a short
// load, and shows it on the overlay. Must not outlive its engine's frame loop.
class LocalPlacementAds : public IPlacementAds {
public:
    LocalPlacementAds(Engine& engine, LocalVideoSettings settings);
    ~LocalPlacementAds() override;

    bool IsInitialized() const override { return true; }
    void SetAutoCacheAds(bool autoCache) override;
    bool HasRewardedVideo(const std::string& location) override;
    void CacheRewardedVideo(const std::string& location) override;
    void ShowRewardedVideo(const std::string& location) override;
    CallbacksId AddCallbacks(PlacementAdsCallbacks callbacks) override { return m_callbacks.Add(std::move(callbacks)); }
    void RemoveCallbacks(CallbacksId id) override { m_callbacks.Remove(id); }
    void Poll() override;
    bool ShowLeavesApp() const override { return false; }

private:
    struct Placement {
        bool cached = false;
        bool loading = false;
        double readyAt = 0.0;
    };
    double Now() const;
    void Ended(const std::string& location, VideoOutcome outcome);

    Engine& m_engine;
    LocalVideoSettings m_settings;
    PlacementCallbackList m_callbacks;
    std::map<std::string, Placement> m_placements;
    std::vector<std::string> m_failed;  // shows that could not start, reported at the next poll
    bool m_autoCache = false;
    bool m_initializedSent = false;
    bool m_showing = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
