#pragma once
// Worlds with a wallet and the persistent "TimeTracker" carrying the analytics, play-time and
// tap components, on the harness's scripted platform.
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/platform/scripted_analytics.h"
#include "engine/save/save_store.h"
#include "game/economy/money_manager.h"
#include "game/services/ad_stats_tracker.h"
#include "game/services/orvask_analytics_tracker.h"
#include "game/services/tap_track_script.h"
#include "game/services/time_tracker_script.h"
#include "harness/harness.h"

namespace game_test {

struct AnalyticsWorld {
    harness::Harness h;

    AnalyticsWorld() {
        for (const char* world : {"MainScene", "Las Vegas", "Chicago", "JapanEvent"}) {
            h.Register(world, [world](engine::Scene& s) {
                s.CreateObject("Managers").AddChild("MoneyManager").AddComponent<game::MoneyManager>().worldName = world;
                AddTracker(s, true);
            });
        }
        // A world whose tracker is not marked to survive loads: the play-time tracker's own
        // check must remove it when another tracker lives.
        h.Register("Unmarked", [](engine::Scene& s) { AddTracker(s, false); });
    }

    static void AddTracker(engine::Scene& s, bool markPersistent) {
        engine::SceneObject& tracker = s.CreateObject("TimeTracker");
        if (markPersistent) tracker.MakePersistent();
        tracker.AddComponent<game::TimeTrackerScript>();
        tracker.AddComponent<game::AdStatsTracker>();
        tracker.AddComponent<game::TapTrackScript>();
        tracker.AddComponent<game::OrvaskAnalyticsTracker>();
    }

    engine::ScriptedAnalytics& analytics() { return *h.platform().scriptedAnalytics(); }
    std::vector<engine::AnalyticsEvent> Hosted(const std::string& name) {
        return analytics().Named(engine::AnalyticsService::Hosted, name);
    }
    game::MoneyManager& wallet() { return h.Component<game::MoneyManager>("Managers/MoneyManager"); }
    engine::SceneObject& tracker() { return *h.engine().FindPersistent("TimeTracker"); }
    game::AdStatsTracker& reporter() { return *tracker().GetComponent<game::AdStatsTracker>(); }
    game::TimeTrackerScript& playTime() { return *tracker().GetComponent<game::TimeTrackerScript>(); }
    game::TapTrackScript& taps() { return *tracker().GetComponent<game::TapTrackScript>(); }
};

}  // namespace game_test
