/*
 * Passes a two-part report from the bus to the engine's analytics as one custom event, and drops
 * it when no platform exists.
 */
#include "game/services/orvask_analytics_tracker.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "game/common/message_names.h"

namespace game {

void OrvaskAnalyticsTracker::OnEnable() { Listen(messages::OnSendAnalytics_Orvask, &OrvaskAnalyticsTracker::OnSendAnalytics_Orvask); }

void OrvaskAnalyticsTracker::OnSendAnalytics_Orvask(const std::vector<std::string>& report) {
    // Texts beyond the second are ignored: "Shop", "Open", "Extra" sends "Shop - Open".
    if (report.size() < 2) {
        engine::Log::Warning("analytics: \"OnSendAnalytics_Orvask\" needs two texts, got " + std::to_string(report.size()));
        return;
    }
    if (engine::Platform* platform = engine::Platform::Of(GetEngine()))
        platform->engineAnalytics().CustomEvent(report[0] + " - " + report[1]);
}

}  // namespace game
