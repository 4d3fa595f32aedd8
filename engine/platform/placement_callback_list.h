#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/placement_ads.h"

namespace engine {

// The listeners of a placement network. Each call reaches the sets present when it starts;
// a set removed meanwhile is skipped.
class PlacementCallbackList {
public:
    using Id = IPlacementAds::CallbacksId;

    Id Add(PlacementAdsCallbacks callbacks);
    void Remove(Id id);
    bool empty() const { return m_sets.empty(); }
    size_t size() const { return m_sets.size(); }

    void Complete(const std::string& location, int reward);
    void Dismiss(const std::string& location);
    // True unless a listener says no.
    bool ShouldDisplay(const std::string& location);
    void Initialize(bool status);
    void Close(const std::string& location);
    void Click(const std::string& location);
    void Cache(const std::string& location);
    void Display(const std::string& location);
    void FailToLoad(const std::string& location, const std::string& error);

private:
    template <class Fn>
    void Each(Fn&& fn);

    std::vector<std::pair<Id, std::shared_ptr<PlacementAdsCallbacks>>> m_sets;
    Id m_nextId = 1;
};

}  // namespace engine
