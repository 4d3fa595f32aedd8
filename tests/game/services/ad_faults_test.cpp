// The broker's mended faults: a video that fails to show or never answers frees the broker and
// resumes the music; the reward goes to the video that was watched.
#include <gtest/gtest.h>

#include "ad_test_world.h"

namespace game_test {

using engine::VideoOutcome;
using game_test::AdWorld;

namespace {
const char* const kAnyReply[] = {"OnDoubleScreen",           "OnShowReward",           "OnShowAdvisor",       "OnLaunchAds",
                                 "OnWatchAndSpin",           "OnWatchAndSpinAddTime",  "OnDoneWatchingBoost", "OnDoneWatchAdsGodFather",
                                 "OnDoneWatchflyCoinDouble", "OnStartAdMultiplierTime"};

size_t Resumes(harness::Harness& h) {
    size_t n = 0;
    for (const auto& r : h.bus().Sent("OnMusicSuspend")) {
        if (r.payload == engine::Payload(2)) ++n;
    }
    return n;
}
}  // namespace

TEST_F(AdWorld, AVideoThatFailsToShowOrNeverAnswersFreesTheBrokerAndResumesTheMusic) {
    struct Case {
        const char* name;
        bool secondNetwork;
        VideoOutcome outcome;
        bool refuseDisplay;
        bool freedAtOnce;  // else only once the time-out has passed
    };
    const Case cases[] = {
        {"second network fails to show", true, VideoOutcome::Fail, false, true},
        {"mediation never answers", false, VideoOutcome::NeverCompletes, false, false},
        {"second network never answers", true, VideoOutcome::NeverCompletes, false, false},
        {"second network display refused", true, VideoOutcome::Complete, true, false},
    };
    Boot();
    UntilSetUp();
    const float timeout = controller().videoTimeoutSeconds;
    ASSERT_GT(timeout, 5.0f);  // longer than any video, yet finite
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mediation->SetReady(!c.secondNetwork);
        controller().showRewardedVideo = !c.refuseDisplay;
        UntilAvailable();
        h.bus().Clear();
        mediation->SetNextOutcome(c.outcome);
        placement->SetNextOutcome(c.outcome);
        manager().OnWatchAd("offline");
        ASSERT_TRUE(controller().playingAds);
        h.Step(2);
        if (!c.freedAtOnce) {
            h.StepSeconds(timeout - 1.0f);
            EXPECT_TRUE(controller().playingAds) << "freed before the time-out";
            EXPECT_EQ(Resumes(h), 0u);
            h.StepSeconds(1.1f);
        }
        EXPECT_FALSE(controller().playingAds);
        h.StepSeconds(1.6f);
        EXPECT_EQ(Resumes(h), 1u);
        EXPECT_FLOAT_EQ(Last("OnMusicSuspend").delay, 1.5f);

        // A network that comes back late pays nothing, and the next request is served.
        mediation->FinishWaiting(true);
        placement->FinishWaiting(VideoOutcome::Complete);
        h.StepSeconds(3.0f);
        for (const char* reply : kAnyReply) EXPECT_EQ(Count(reply), 0u) << reply;
        EXPECT_FALSE(controller().playingAds);
        controller().showRewardedVideo = true;
        UntilAvailable();
        manager().OnWatchAd("freeReward");
        h.StepSeconds(3.0f);
        EXPECT_EQ(Count("OnShowReward"), 1u);
    }
}

TEST_F(AdWorld, TheRewardGoesToTheVideoThatWasWatchedNotToALaterRequest) {
    Boot();
    UntilSetUp();
    mediation->SetReady(false);
    UntilAvailable();
    ASSERT_EQ(controller().nameAdAvailable, "Chartboost");
    manager().OnWatchAd("offline");
    h.Step();  // completed and dismissed: the broker is free before the routing
    ASSERT_FALSE(controller().playingAds);
    ASSERT_EQ(Count("OnDoubleScreen"), 0u);

    // A second feature asks within the half second before the routing.
    mediation->SetReady(true);
    mediation->SetNextOutcome(VideoOutcome::NeverCompletes);
    ASSERT_TRUE(manager().isAvailableAds());
    manager().OnWatchAd("proTip");
    ASSERT_EQ(controller().adNameUsed, "proTip");
    h.StepSeconds(2.0f);

    EXPECT_EQ(Count("OnDoubleScreen"), 1u);
    EXPECT_EQ(Count("OnShowAdvisor"), 0u);
    EXPECT_EQ(Last("OnGA_Report_New").payload, engine::Payload(std::vector<std::string>{"FinishWatchingAds", "DoubleEarningOfflinebtn"}));
    EXPECT_TRUE(controller().playingAds) << "the second video still plays";
    manager().OnWatchAd("WatchSpin");
    EXPECT_EQ(controller().adNameUsed, "proTip");  // and still holds the broker
}

TEST_F(AdWorld, ARoutingWithoutAWatchedVideoPaysNothing) {
    Boot();
    UntilAvailable();
    h.engine().GetBus().Send("OnAdDoneShow", engine::Payload(0));
    h.StepSeconds(2.0f);
    for (const char* reply : kAnyReply) EXPECT_EQ(Count(reply), 0u) << reply;
}

}  // namespace game_test
