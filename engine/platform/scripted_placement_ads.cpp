/*
 * Simulates a placement network by queuing cache requests and shows, then raising their callbacks
 * from Poll. A show first asks the listeners for permission, then goes to m_due with its outcome,
 * or to m_waiting until FinishWaiting supplies one. Deliver turns an outcome into the sequence of
 * callbacks a listener sees.
 */
#include "engine/platform/scripted_placement_ads.h"

namespace engine {

bool ScriptedPlacementAds::HasRewardedVideo(const std::string& /*location*/) { return m_hasVideo; }

void ScriptedPlacementAds::CacheRewardedVideo(const std::string& location) {
    ++m_caches;
    m_cacheRequests.push_back(location);
}

void ScriptedPlacementAds::ShowRewardedVideo(const std::string& location) {
    ++m_shows;
    const VideoOutcome outcome = m_next.value_or(m_default);
    m_next.reset();
    // The scripted outcome is already spent here, so a refused show still uses up SetNextOutcome;
    // it also counts as a show but gets no later callback.
    if (!m_callbacks.ShouldDisplay(location)) {
        ++m_refused;
        return;
    }
    if (outcome == VideoOutcome::NeverCompletes) {
        m_waiting.push_back(location);
        return;
    }
    m_due.push_back({location, outcome});
}

bool ScriptedPlacementAds::FinishWaiting(VideoOutcome outcome) {
    if (m_waiting.empty()) return false;
    for (auto& location : m_waiting) m_due.push_back({std::move(location), outcome});
    m_waiting.clear();
    return true;
}

void ScriptedPlacementAds::Deliver(const Show& show) {
    switch (show.outcome) {
        case VideoOutcome::Complete:
            m_callbacks.Display(show.location);
            m_callbacks.Complete(show.location, 1);
            m_callbacks.Dismiss(show.location);
            m_callbacks.Close(show.location);
            break;
        case VideoOutcome::Skip:
            m_callbacks.Display(show.location);
            m_callbacks.Dismiss(show.location);
            m_callbacks.Close(show.location);
            break;
        case VideoOutcome::Fail: m_callbacks.FailToLoad(show.location, "scripted failure"); break;
        case VideoOutcome::NeverCompletes: break;
    }
}

void ScriptedPlacementAds::Poll() {
    // Both queues are emptied before their callbacks run, so requests made by a listener wait for
    // the next poll. With cache filling off, the pending requests are dropped, not kept.
    auto requests = std::move(m_cacheRequests);
    m_cacheRequests.clear();
    if (m_cacheFills) {
        for (const auto& location : requests) {
            m_hasVideo = true;
            m_callbacks.Cache(location);
        }
    }
    auto due = std::move(m_due);
    m_due.clear();
    for (const auto& show : due) Deliver(show);
}

}  // namespace engine
