/*
 * Simulates a rewarded-video network with a timed load and an in-game overlay. CacheRewardedVideo
 * starts a load, Poll finishes it once the engine clock reaches readyAt, ShowRewardedVideo spends
 * the cached video, and Ended reports the result and may start the next load. Finished loads and
 * refused shows are reported only from Poll, so it must run regularly.
 */
#include "engine/platform/local_placement_ads.h"

#include "engine/core/engine.h"
#include "engine/platform/rewarded_video_overlay.h"

namespace engine {

LocalPlacementAds::LocalPlacementAds(Engine& engine, LocalVideoSettings settings) : m_engine(engine), m_settings(settings) {}

LocalPlacementAds::~LocalPlacementAds() = default;

double LocalPlacementAds::Now() const { return m_engine.GetTime().timeAsDouble(); }

void LocalPlacementAds::SetAutoCacheAds(bool autoCache) {
    m_autoCache = autoCache;
    if (autoCache) CacheRewardedVideo(kDefaultLocation);
}

bool LocalPlacementAds::HasRewardedVideo(const std::string& location) {
    auto it = m_placements.find(location);
    return it != m_placements.end() && it->second.cached;
}

void LocalPlacementAds::CacheRewardedVideo(const std::string& location) {
    Placement& p = m_placements[location];
    if (p.cached || p.loading) return;
    p.loading = true;
    // Starting at 10.0 with the default 2 second load gives readyAt 12.0, and the first poll at or
    // after that marks the video cached.
    p.readyAt = Now() + static_cast<double>(m_settings.loadSeconds);
}

void LocalPlacementAds::ShowRewardedVideo(const std::string& location) {
    if (!m_callbacks.ShouldDisplay(location)) return;
    RewardedVideoOverlay& overlay = RewardedVideoOverlay::Ensure(m_engine);
    if (m_showing || overlay.playing() || !HasRewardedVideo(location)) {
        m_failed.push_back(location);
        return;
    }
    m_placements[location].cached = false;
    m_showing = true;
    const std::weak_ptr<int> alive = m_alive;
    // The weak pointer is tested before any member is touched, so a video that ends after this
    // object is gone reports nothing.
    overlay.Play(m_settings.videoSeconds, [this, alive, location](VideoOutcome outcome) {
        if (!alive.expired()) Ended(location, outcome);
    });
    m_callbacks.Display(location);
}

void LocalPlacementAds::Ended(const std::string& location, VideoOutcome outcome) {
    // Cleared before the listeners run, so one that asks for another show is not refused by this
    // flag.
    m_showing = false;
    if (outcome == VideoOutcome::Complete) m_callbacks.Complete(location, m_settings.reward);
    m_callbacks.Dismiss(location);
    m_callbacks.Close(location);
    if (m_autoCache) CacheRewardedVideo(location);
}

void LocalPlacementAds::Poll() {
    // Waits for a first listener and is sent once; sets added later do not get it.
    if (!m_initializedSent && !m_callbacks.empty()) {
        m_initializedSent = true;
        m_callbacks.Initialize(true);
    }
    const double now = Now();
    std::vector<std::string> cached;
    for (auto& [location, p] : m_placements) {
        if (p.loading && now >= p.readyAt) {
            p.loading = false;
            p.cached = true;
            cached.push_back(location);
        }
    }
    for (const auto& location : cached) m_callbacks.Cache(location);
    // Moved out first, so a show refused inside a listener waits for the next poll instead of
    // growing the list being walked.
    auto failed = std::move(m_failed);
    m_failed.clear();
    for (const auto& location : failed) m_callbacks.FailToLoad(location, "no video to show");
}

}  // namespace engine
