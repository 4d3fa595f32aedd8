/*
 * Hands out copies of recorded events, either the unread ones or those matching a service and
 * name.
 */
#include "engine/platform/scripted_analytics.h"

namespace engine {

std::vector<AnalyticsEvent> ScriptedAnalytics::TakeNew() {
    // With five events and m_taken at 3 this copies the last two, then m_taken becomes 5.
    std::vector<AnalyticsEvent> out(m_events.begin() + static_cast<std::ptrdiff_t>(m_taken), m_events.end());
    m_taken = m_events.size();
    return out;
}

std::vector<AnalyticsEvent> ScriptedAnalytics::Named(AnalyticsService service, const std::string& name) const {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : m_events) {
        if (e.service == service && e.name == name) out.push_back(e);
    }
    return out;
}

}  // namespace engine
