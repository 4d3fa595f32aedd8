/*
 * Fans each network event out to the registered callback sets, in the order they were added. The
 * event methods go through Each, which hands a set to a small lambda that calls the matching
 * callback if it is filled in. Listeners may add or remove sets while an event is running.
 */
#include "engine/platform/placement_callback_list.h"

#include <algorithm>

namespace engine {

PlacementCallbackList::Id PlacementCallbackList::Add(PlacementAdsCallbacks callbacks) {
    // Ids only count up and are not reused, so a removed id cannot come to mean a newer set.
    const Id id = m_nextId++;
    m_sets.emplace_back(id, std::make_shared<PlacementAdsCallbacks>(std::move(callbacks)));
    return id;
}

void PlacementCallbackList::Remove(Id id) {
    std::erase_if(m_sets, [id](const auto& entry) { return entry.first == id; });
}

template <class Fn>
void PlacementCallbackList::Each(Fn&& fn) {
    // The copied shared pointers keep a set alive while its callback runs, even if that callback
    // removes it, and let m_sets change during the walk.
    const auto snapshot = m_sets;
    for (const auto& [id, set] : snapshot) {
        // With sets 1, 2 and 3, if 1 removes 2 and adds 4, then 2 is skipped, 3 is called and 4
        // waits for the next event.
        const bool present = std::any_of(m_sets.begin(), m_sets.end(), [id = id](const auto& e) { return e.first == id; });
        if (present) fn(*set);
    }
}

void PlacementCallbackList::Complete(const std::string& location, int reward) {
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.didCompleteRewardedVideo) c.didCompleteRewardedVideo(location, reward);
    });
}
void PlacementCallbackList::Dismiss(const std::string& location) {
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.didDismissRewardedVideo) c.didDismissRewardedVideo(location);
    });
}
bool PlacementCallbackList::ShouldDisplay(const std::string& location) {
    // Asking goes on after a refusal, so later listeners still hear the question; with no
    // listeners the show is allowed.
    bool display = true;
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.shouldDisplayRewardedVideo && !c.shouldDisplayRewardedVideo(location)) display = false;
    });
    return display;
}
void PlacementCallbackList::Initialize(bool status) {
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.didInitialize) c.didInitialize(status);
    });
}
void PlacementCallbackList::Close(const std::string& location) {
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.didCloseRewardedVideo) c.didCloseRewardedVideo(location);
    });
}
void PlacementCallbackList::Click(const std::string& location) {
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.didClickRewardedVideo) c.didClickRewardedVideo(location);
    });
}
void PlacementCallbackList::Cache(const std::string& location) {
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.didCacheRewardedVideo) c.didCacheRewardedVideo(location);
    });
}
void PlacementCallbackList::Display(const std::string& location) {
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.didDisplayRewardedVideo) c.didDisplayRewardedVideo(location);
    });
}
void PlacementCallbackList::FailToLoad(const std::string& location, const std::string& error) {
    Each([&](const PlacementAdsCallbacks& c) {
        if (c.didFailToLoadRewardedVideo) c.didFailToLoadRewardedVideo(location, error);
    });
}

}  // namespace engine
