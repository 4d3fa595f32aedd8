#pragma once
#include <vector>

#include "engine/platform/analytics.h"

namespace engine {

// Both analytics services for tests and script mode: every event in the order it was logged.
class ScriptedAnalytics final : public AnalyticsServices {
public:
    const std::vector<AnalyticsEvent>& events() const { return m_events; }
    // The events since the last call (script mode's `analytics print`).
    std::vector<AnalyticsEvent> TakeNew();
    // The events of one service named `name`, oldest first.
    std::vector<AnalyticsEvent> Named(AnalyticsService service, const std::string& name) const;

private:
    void Record(AnalyticsEvent event) override { m_events.push_back(std::move(event)); }

    std::vector<AnalyticsEvent> m_events;
    size_t m_taken = 0;
};

}  // namespace engine
