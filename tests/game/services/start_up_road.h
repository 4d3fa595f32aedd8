/*
 * Builds the start-up scenes that the sign-in tests run and records when the game is entered.
 * Start scripts the sign-in outcome and loads the splash; stepping the harness then drives its
 * components until MainScene loads and its builder stores the time. signIn and cloud look up the
 * persistent TimeTracker, so the splash has to be loaded before they are called.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/scripted_hosted_services.h"
#include "game/services/ad_stats_tracker.h"
#include "game/services/firebase_data_base_script.h"
#include "game/services/sign_in_on_click.h"
#include "game/shell/splash_script.h"
#include "harness/harness.h"

namespace game_test {

// A studio splash that loads "MainScene", with the start-up on its "TimeTracker".
struct Road {
    harness::Harness h;
    // One element per load of MainScene, in engine seconds, so a size of 1 means a single entry.
    std::vector<float> enteredAt;

    explicit Road(float retryPeriod = 10.0f) {
        // The builder captures this, so a Road must stay where it was constructed.
        h.Register("MainScene", [this](engine::Scene&) { enteredAt.push_back(h.engine().GetTime().time()); });
        h.Register("Las Vegas", [](engine::Scene&) {});
        h.Register("sabelton_SplashScreen", [retryPeriod](engine::Scene& s) {
            auto& splash = s.CreateObject("Main Camera").AddComponent<game::SplashScript>();
            splash.OnGotoScene = "MainScene";
            auto& tracker = s.CreateObject("TimeTracker");
            // Keeps the tracker findable after MainScene replaces the splash.
            tracker.MakePersistent();
            tracker.AddComponent<game::AdStatsTracker>();
            tracker.AddComponent<game::SignInOnClick>().TimeToLoginAgain = retryPeriod;
            tracker.AddComponent<game::FirebaseDataBaseScript>();
        });
        h.engine().GetScenes().SetLoadFrames(1);
    }
    game::SignInOnClick& signIn() { return *h.engine().FindPersistent("TimeTracker")->GetComponent<game::SignInOnClick>(); }
    engine::ScriptedHostedServices& hosted() { return *h.platform().scriptedHosted(); }
    void Start(const char* word) {
        // A refused word leaves only Start, before the load; the calling test itself goes on.
        ASSERT_TRUE(h.platform().ScriptNextSignIn(word));
        h.Load("sabelton_SplashScreen");
    }
    game::FirebaseDataBaseScript& cloud() {
        return *h.engine().FindPersistent("TimeTracker")->GetComponent<game::FirebaseDataBaseScript>();
    }
};

}  // namespace game_test
