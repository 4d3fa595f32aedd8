// The start-up road: readiness, probe, game services, hosted sign-in, retries and the single
// entry into the game, for every scripted outcome.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/scripted_hosted_services.h"
#include "game/services/ad_stats_tracker.h"
#include "game/services/firebase_data_base_script.h"
#include "game/services/sign_in_on_click.h"
#include "game/shell/splash_script.h"
#include "harness/harness.h"
#include "start_up_road.h"

namespace game_test {

namespace {

using game::SignInOnClick;
using game_test::Road;

struct SignInTest : ::testing::Test, Road {};

TEST_F(SignInTest, EveryOutcomeEntersTheGameOnceThreeSecondsAfterIt) {
    struct Case {
        const char* word;
        float earliest, latest;  // game seconds from start to the load of the next scene
        bool connected, retryArmed;
        int authenticateCalls;
    };
    // Ready at the first poll, the probe 1 s later, each answer a frame after its request.
    const std::vector<Case> cases = {
        {"ok", 4.0f, 4.2f, true, false, 1},       {"not-ready", 3.0f, 3.2f, false, false, 0}, {"offline", 4.0f, 4.2f, false, false, 0},
        {"refused", 4.0f, 4.2f, false, false, 1}, {"empty-code", 4.5f, 4.8f, true, true, 1},  {"cancelled", 4.0f, 4.2f, false, true, 1},
        {"faulted", 4.0f, 4.2f, false, true, 1},  {"has-user", 4.0f, 4.2f, true, false, 1},   {"silent", 24.0f, 24.2f, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Road run;
        run.Start(c.word);
        run.h.StepSeconds(30.0f);
        ASSERT_EQ(run.enteredAt.size(), 1u);
        EXPECT_GE(run.enteredAt[0], c.earliest);
        EXPECT_LE(run.enteredAt[0], c.latest);
        EXPECT_EQ(run.hosted().authenticateCalls(), c.authenticateCalls);
        if (c.word == std::string("has-user")) {
            EXPECT_EQ(run.hosted().signInCalls(), 0);
        }
        // The state as it stood at the entry: a retry armed then fires within the 30 s.
        const bool retried = c.retryArmed && c.word != std::string("empty-code");
        EXPECT_EQ(run.signIn().isConnected, c.connected || retried);
        EXPECT_TRUE(run.signIn().flagSign);
    }
}

TEST_F(SignInTest, EveryReadinessAnswerEntersTheSplashOnce) {
    struct Case {
        const char* word;
        float earliest, latest;
        int probes;  // sign-in attempts that followed
    };
    // Ready: the probe 1 s later; not ready: at once; no answer: the 10 s time-out.
    for (const Case c : {Case{"ready", 4.0f, 4.2f, 1}, Case{"unavailable", 3.0f, 3.2f, 0}, Case{"never", 13.0f, 13.2f, 0}}) {
        SCOPED_TRACE(c.word);
        Road run;
        ASSERT_TRUE(run.h.platform().ScriptNextReadiness(c.word));
        run.h.Load("sabelton_SplashScreen");
        run.h.StepSeconds(30.0f);
        ASSERT_EQ(run.enteredAt.size(), 1u);
        EXPECT_GE(run.enteredAt[0], c.earliest);
        EXPECT_LE(run.enteredAt[0], c.latest);
        EXPECT_EQ(run.hosted().authenticateCalls(), c.probes);
        EXPECT_EQ(run.hosted().readinessChecks(), 1);
    }
}

TEST_F(SignInTest, AFaultedSignInSucceedsOnItsRetryWithoutASecondEntry) {
    Start("faulted");
    h.StepSeconds(5.0f);
    ASSERT_EQ(enteredAt.size(), 1u);
    EXPECT_FALSE(signIn().isConnected);
    EXPECT_TRUE(signIn().OnStartTime);
    EXPECT_EQ(signIn().StateLine(), "signed-in=no retry=yes entered=yes");
    h.StepSeconds(10.0f);
    EXPECT_TRUE(signIn().isConnected);
    EXPECT_EQ(signIn().FirebaseUID, "scripted-uid");
    EXPECT_EQ(signIn().DisableName, engine::ScriptedHostedServices::kUserName);
    EXPECT_EQ(hosted().signInCalls(), 2);
    h.StepSeconds(30.0f);
    EXPECT_EQ(enteredAt.size(), 1u);
    EXPECT_EQ(hosted().signInCalls(), 2) << "the retries end once signed in";
}

TEST_F(SignInTest, AnAlreadyAuthenticatedPlayerSignsInHalfASecondAfterTheSetUp) {
    Start("ok");
    h.StepSeconds(2.0f);
    ASSERT_TRUE(signIn().isConnected);
    // A second set-up (a sign-in button) finds the player authenticated: no new dialog.
    SignInOnClick& s = signIn();
    s.isConnected = false;
    s.firebaseLogin = false;
    s.gPlayLogin = false;
    s.OnStartTime = true;
    s.TimeToLoginAgain = 0.0f;
    h.Step(2);
    EXPECT_EQ(hosted().authenticateCalls(), 1);
    h.StepSeconds(0.45f);
    EXPECT_FALSE(s.isConnected);
    h.StepSeconds(0.1f);
    EXPECT_TRUE(s.isConnected);
    EXPECT_EQ(hosted().authenticateCalls(), 1);
}

TEST_F(SignInTest, CodesThatStayEmptyReinitialiseAtMostThreeTimesAndStillEnterOnce) {
    hosted().SetCodesEmpty(true);
    h.Load("sabelton_SplashScreen");
    h.StepSeconds(60.0f);
    EXPECT_LE(signIn().numLoginAttemp, 3);
    EXPECT_LE(hosted().activations(), 4);
    EXPECT_FALSE(signIn().isConnected);
    EXPECT_EQ(enteredAt.size(), 1u);
    hosted().SetCodesEmpty(false);
    h.StepSeconds(10.5f);
    EXPECT_TRUE(signIn().isConnected) << "a later code signs in on the next retry";
    EXPECT_EQ(enteredAt.size(), 1u);
}

struct ShortRetry : ::testing::Test, Road {
    ShortRetry() : Road(4.0f) {}
};

TEST_F(ShortRetry, TheScenesRetryPeriodIsUsed) {
    Start("faulted");
    h.StepSeconds(1.2f);
    ASSERT_TRUE(signIn().OnStartTime);
    EXPECT_EQ(hosted().signInCalls(), 1);
    h.StepSeconds(3.8f);
    EXPECT_EQ(hosted().signInCalls(), 1);
    h.StepSeconds(0.4f);
    EXPECT_EQ(hosted().signInCalls(), 2);
    EXPECT_TRUE(signIn().isConnected);
}

}  // namespace

}  // namespace game_test
