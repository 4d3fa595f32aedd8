/*
 * Rewarded videos are run here from request to reply over scripted ad networks. A test boots the
 * world, waits until a video is available, sets the next outcome and calls OnWatchAd on the
 * manager, which hands the request to the controller over the bus. The controller shows the video
 * at the network it chose beforehand, the mediation layer first and the second network when that
 * has nothing. The outcome arrives in later frames, so tests step on before looking for replies.
 * Clearing the bus before a request limits the counts to that request.
 */
#include <gtest/gtest.h>

#include "ad_test_world.h"

namespace game_test {

using engine::VideoOutcome;
using game_test::AdWorld;

namespace {
// Replies that a completed video can bring, such as OnDoubleScreen for "offline". A new one has to
// be added here, or the test that expects no reply would not notice it.
const char* const kAnyReply[] = {"OnDoubleScreen",           "OnShowReward",           "OnShowAdvisor",       "OnLaunchAds",
                                 "OnWatchAndSpin",           "OnWatchAndSpinAddTime",  "OnDoneWatchingBoost", "OnDoneWatchAdsGodFather",
                                 "OnDoneWatchflyCoinDouble", "OnStartAdMultiplierTime"};
}  // namespace

TEST_F(AdWorld, ARequestClosesTutorialStep10ThenAsksTheControllerAlsoWhenRefused) {
    // With the probe failing there is no network, so no video can become available.
    http->Fail(game_test::kProbeUrl, "offline");
    Boot();
    h.StepSeconds(1.0f);
    ASSERT_FALSE(manager().ifHasAdsAvailable);
    h.bus().Clear();
    // The manager does not look at the availability itself. It sends both messages regardless, and
    // the refusal comes from the controller.
    manager().OnWatchAd("offline");
    const auto& sent = h.bus().sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, "OnCloseTutorial");
    EXPECT_EQ(sent[0].payload, engine::Payload(10));
    EXPECT_EQ(sent[1].type, "OnPickAdToShow");
    EXPECT_EQ(sent[1].payload, engine::Payload("offline"));
    EXPECT_FLOAT_EQ(sent[0].delay, 0.0f);
    EXPECT_FLOAT_EQ(sent[1].delay, 0.0f);
    // No network was chosen: nothing shows, the music is left alone, the broker is free.
    EXPECT_EQ(Count("OnMusicSuspend"), 0u);
    EXPECT_EQ(mediation->showCount(), 0);
    EXPECT_FALSE(controller().playingAds);
    EXPECT_TRUE(Logged("PICKED ADS "));
}

TEST_F(AdWorld, NoVideoIsAvailableBeforeTheFirstProbeAnswer) {
    // A held probe has neither answered nor failed, and that must count as no network too.
    http->Hold(game_test::kProbeUrl);
    Boot();
    h.StepSeconds(13.0f);  // three recomputations
    EXPECT_FALSE(network().networkState);
    EXPECT_FALSE(manager().ifHasAdsAvailable);
    EXPECT_EQ(Count("OnAdUpdate"), 3u);  // announced all the same
    http->Release(game_test::kProbeUrl);
    UntilAvailable();
    EXPECT_TRUE(network().getNetWorkStatus());
}

TEST_F(AdWorld, OnAdUpdateFollowsEveryRecomputationBy0_15s) {
    Boot();
    // Takes in the third announcement at 12 s and its delivery at about 12.15 s, and ends well
    // before the next at 18 s.
    h.StepSeconds(12.5f);
    const auto sent = h.bus().Sent("OnAdUpdate");
    ASSERT_EQ(sent.size(), 3u);  // at start (the rule runs twice, one announcement), at 6 s and 12 s
    for (const auto& r : sent) {
        EXPECT_EQ(r.payload, engine::Payload(0));
        EXPECT_FLOAT_EQ(r.delay, 0.15f);
    }
    EXPECT_EQ(sent[2].frame - sent[1].frame, 360u);  // every 6 s of game time
    std::vector<uint64_t> delivered;
    for (const auto& r : h.bus().delivered()) {
        if (r.type == "OnAdUpdate") delivered.push_back(r.frame);
    }
    ASSERT_EQ(delivered.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // A delay of 0.15 s is 9 frames at 60 a second. The tenth allows for rounding in the
        // summed frame times.
        EXPECT_GE(delivered[i] - sent[i].frame, 9u);
        EXPECT_LE(delivered[i] - sent[i].frame, 10u);
    }
}

TEST_F(AdWorld, NoVideoIsAvailableWhileOnePlaysAndTheRecomputationStillAnnounces) {
    Boot();
    UntilAvailable();
    // Keeps the video playing across the next recomputation, which would otherwise find it
    // finished.
    mediation->SetNextOutcome(VideoOutcome::NeverCompletes);
    manager().OnWatchAd("freeReward");
    const size_t updates = Count("OnAdUpdate");
    // Just over one period of 6 s, so exactly one more recomputation falls into it, whatever the
    // phase at the request.
    h.StepSeconds(6.1f);
    EXPECT_TRUE(controller().playingAds);
    EXPECT_FALSE(manager().ifHasAdsAvailable);
    EXPECT_EQ(Count("OnAdUpdate"), updates + 1);
}

TEST_F(AdWorld, TwoQuickRequestsServeOnlyTheFirst) {
    Boot();
    UntilAvailable();
    manager().OnWatchAd("offline");
    // Comes in the same frame, while the first video is already playing. It is dropped and not
    // queued, so its reply never follows and the first name stays in use.
    manager().OnWatchAd("proTip");
    h.StepSeconds(3.0f);
    EXPECT_EQ(mediation->showCount(), 1);
    EXPECT_EQ(Count("OnDoubleScreen"), 1u);
    EXPECT_EQ(Count("OnShowAdvisor"), 0u);
    EXPECT_EQ(controller().adNameUsed, "offline");
}

TEST_F(AdWorld, TheBoostVideoSpendsTheDailyAllowanceWhenItStartsWhateverItsOutcome) {
    struct Case {
        const char* adName;
        VideoOutcome outcome;
        // Serves as the expected number of messages and, being 0 or 1, also as the mark of the
        // boost video.
        size_t allowanceSpent;
    };
    const Case cases[] = {{"admultiplier", VideoOutcome::Skip, 1},
                          {"admultiplier", VideoOutcome::Fail, 1},
                          {"admultiplier", VideoOutcome::Complete, 1},
                          {"offline", VideoOutcome::Complete, 0}};
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.adName) + " " + engine::VideoOutcomeName(c.outcome));
        UntilAvailable();
        h.bus().Clear();
        mediation->SetNextOutcome(c.outcome);
        manager().OnWatchAd(c.adName);
        // Checked before any frame runs, so the message cannot depend on an outcome that is not
        // known yet.
        EXPECT_EQ(Count("OnUseAdsLimit"), c.allowanceSpent) << "sent as the video starts, before its outcome";
        if (c.allowanceSpent) {
            EXPECT_FLOAT_EQ(Last("OnUseAdsLimit").delay, 0.0f);
            const auto order = Types({"OnMusicSuspend", "OnUseAdsLimit", "OnWatchingAds"});
            EXPECT_EQ(order, (std::vector<std::string>{"OnMusicSuspend", "OnUseAdsLimit", "OnWatchingAds"}));
        }
        h.StepSeconds(3.0f);
        EXPECT_EQ(Count("OnUseAdsLimit"), c.allowanceSpent);
        // Needs both a completed video and the boost's name. The completed "offline" row must not
        // start the multiplier.
        EXPECT_EQ(Count("OnStartAdMultiplierTime"), c.outcome == VideoOutcome::Complete && c.allowanceSpent ? 1u : 0u);
    }
}

TEST_F(AdWorld, ASkippedOrFailedVideoSendsNoReplyAndResumesTheMusic) {
    struct Case {
        const char* name;
        bool secondNetwork;
        VideoOutcome outcome;
    };
    const Case cases[] = {{"mediation skip", false, VideoOutcome::Skip},
                          {"mediation fail", false, VideoOutcome::Fail},
                          {"second network skip", true, VideoOutcome::Skip},
                          {"second network fail", true, VideoOutcome::Fail}};
    Boot();
    UntilSetUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking the mediation layer's video away makes the next recomputation choose the second
        // network.
        mediation->SetReady(!c.secondNetwork);
        UntilAvailable();
        EXPECT_EQ(controller().nameAdAvailable, c.secondNetwork ? "Chartboost" : "ostravel");
        h.bus().Clear();
        mediation->SetNextOutcome(c.outcome);
        // Both networks get the outcome, so a row need not say which of them plays. The one left
        // unused is overwritten by the next row.
        placement->SetNextOutcome(c.outcome);
        manager().OnWatchAd("WatchSpin");
        h.StepSeconds(3.0f);
        for (const char* reply : kAnyReply) EXPECT_EQ(Count(reply), 0u) << reply;
        EXPECT_EQ(Count("OnGA_Report_New"), 0u);
        EXPECT_FALSE(controller().playingAds);
        // Payload 0 suspends the music and 2 resumes it, so the last message must be a 2, delayed
        // by 1.5 s.
        const auto resume = Last("OnMusicSuspend");
        EXPECT_EQ(resume.payload, engine::Payload(2));
        EXPECT_FLOAT_EQ(resume.delay, 1.5f);
    }
}

TEST_F(AdWorld, TheMediationLayerIsAskedFirstAndTheSecondNetworkIsKeptSupplied) {
    Boot();
    UntilSetUp();
    EXPECT_EQ(placement->callbackCount(), 1u);  // added 1 s after the controller was enabled
    EXPECT_TRUE(placement->autoCache());
    EXPECT_TRUE(Logged("Is Initialized: True"));

    // Calling the check directly makes the choice at once, without waiting for the 6 s
    // recomputation.
    EXPECT_TRUE(controller().OnCheckAds());
    EXPECT_EQ(controller().nameAdAvailable, "ostravel");

    mediation->SetReady(false);
    EXPECT_TRUE(controller().OnCheckAds());
    EXPECT_EQ(controller().nameAdAvailable, "Chartboost");
    EXPECT_TRUE(controller().hasRewardedVideo);
    EXPECT_TRUE(Logged("hasRewardedVideo True"));

    placement->SetHasVideo(false);
    // Requests for a video now bring nothing, so the network stays empty and the keeper has to go
    // on asking.
    placement->SetCacheFills(false);
    const int caches = placement->cacheCount();
    EXPECT_FALSE(controller().OnCheckAds());
    EXPECT_EQ(controller().nameAdAvailable, "");
    // The failed check itself asks for one video.
    EXPECT_EQ(placement->cacheCount(), caches + 1);
    EXPECT_TRUE(Logged("cacheRewardedVideo Chartboost"));

    // The cache keeper asks again every 31 frames while the network has nothing.
    h.Step(62);
    // 62 frames hold two turns of the keeper. With the request made by the check above that makes
    // 3, and the upper bound leaves room for one more.
    EXPECT_GE(placement->cacheCount(), caches + 3);
    EXPECT_LE(placement->cacheCount(), caches + 4);
}

TEST_F(AdWorld, TheSecondNetworkShowsAtItsDefaultPlacementAndItsCompletionIsRouted) {
    Boot();
    UntilSetUp();
    mediation->SetReady(false);
    UntilAvailable();
    h.bus().Clear();
    manager().OnWatchAd("BoostExploration");
    EXPECT_EQ(placement->showCount(), 1);
    EXPECT_EQ(Count("OnWatchingAds"), 1u);
    // This message belongs to the mediation route, so the second network must not send it.
    EXPECT_EQ(Count("OstravelRewardShow"), 0u);
    h.StepSeconds(3.0f);
    EXPECT_EQ(Count("OnDoneWatchingBoost"), 1u);
    EXPECT_FALSE(controller().playingAds);
    // Both the dismissal and the routing resume the music.
    const auto resumes = h.bus().Sent("OnMusicSuspend");
    EXPECT_EQ(std::count_if(resumes.begin(), resumes.end(), [](const auto& r) { return r.payload == engine::Payload(2); }), 2);
    EXPECT_TRUE(Logged("didCompleteRewardedVideo: reward 1 at location Default"));
}

TEST_F(AdWorld, AMediationLayerNotReadyAtShowTimeShowsNothingAndResumesTheMusic) {
    Boot();
    UntilAvailable();
    // The choice was made while the layer was ready, and it loses its video before the show. The
    // controller does not turn to the second network in its place.
    mediation->SetReady(false);
    h.bus().Clear();
    manager().OnWatchAd("offline");
    EXPECT_FALSE(controller().playingAds);
    EXPECT_EQ(mediation->showCount(), 0);
    EXPECT_EQ(controller().nameAdAvailable, "ostravel");  // left as it was
    const auto music = h.bus().Sent("OnMusicSuspend");
    // The music is suspended before the show is tried, so a show that does not start must send the
    // resume as well, or the game would stay silent.
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0].payload, engine::Payload(0));
    EXPECT_EQ(music[1].payload, engine::Payload(2));
    EXPECT_FLOAT_EQ(music[1].delay, 1.5f);
    EXPECT_EQ(Count("OnWatchingAds"), 0u);
}

TEST_F(AdWorld, TheMediationRouteAnnouncesTheShowToAnalytics) {
    Boot();
    UntilAvailable();
    h.bus().Clear();
    manager().OnWatchAd("offline");
    EXPECT_EQ(Types({"OnWatchingAds", "OstravelRewardShow"}), (std::vector<std::string>{"OnWatchingAds", "OstravelRewardShow"}));
    EXPECT_EQ(Last("OstravelRewardShow").payload, engine::Payload(1));
    // A further show therefore needs a new check to choose a network first.
    EXPECT_EQ(controller().nameAdAvailable, "");  // a show uses the choice up
}

TEST_F(AdWorld, AVideoPlayedInsideTheGameDoesNotSkipTheNextReturnsOfflineEarnings) {
    Boot();
    UntilAvailable();
    // The video now plays without sending the app to the background. OnWatchingAds marks the
    // coming return as one from a video, so sending it here would affect the next real return
    // instead.
    mediation->SetShowLeavesApp(false);
    placement->SetShowLeavesApp(false);
    h.bus().Clear();
    manager().OnWatchAd("offline");
    EXPECT_EQ(mediation->showCount(), 1);
    EXPECT_EQ(Count("OnWatchingAds"), 0u);
    h.StepSeconds(3.0f);
    // Repeats the check on the second network, which has its own path to the show.
    mediation->SetReady(false);
    UntilAvailable();
    h.bus().Clear();
    manager().OnWatchAd("BoostExploration");
    EXPECT_EQ(placement->showCount(), 1);
    EXPECT_EQ(Count("OnWatchingAds"), 0u);
}

TEST_F(AdWorld, TheNoVideoPopupIsHiddenOnEnableAndByItsCloseButton) {
    Boot();
    // The popups are made after Boot and given to the manager by handle, so its first enabling
    // could not have hidden them.
    engine::SceneObject& popup = h.engine().activeScene()->CreateObject("NoAds");
    engine::SceneObject& popupPort = h.engine().activeScene()->CreateObject("NoAdsPort");
    manager().NoAdsAvailable_LandScape = popup.GetHandle();
    manager().NoAdsAvailable_PorTrait = popupPort.GetHandle();
    manager().OnCloseNoAdsAvail();
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_FALSE(popupPort.activeSelf());
    EXPECT_EQ(Last("PopButton").payload, engine::Payload(1));
    popup.SetActive(true);
    // Switching the manager off and on runs its enabling code again, now with the popup assigned
    // and visible.
    manager().SetEnabled(false);
    manager().SetEnabled(true);
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(AdWorld, AccountConfigurationIsCopiedOnEnableAndNeverLogged) {
    // Has to be set before Boot, because the values are copied when the controller is enabled.
    configure = [](game::AdController& c) {
        c.Admob_androidAppID = "SECRET-admob-app";
        c.Vungle_androidAppID = "SECRET-vungle-app";
        c.Vungle_androidPlacement = "SECRETPLACE1";
        c.AppLovinSDKKey = "SECRET-applovin-key";
    };
    Boot();
    EXPECT_EQ(controller().appID, "SECRET-vungle-app");
    EXPECT_EQ(controller().appPlacementID, "SECRETPLACE1");
    EXPECT_EQ(controller().placementIdList, (std::vector<std::string>{"SECRETPLACE1"}));
    UntilAvailable();
    manager().OnWatchAd("offline");
    h.StepSeconds(3.0f);
    // Sends the second video through the other network, so that the log holds what both routes
    // write.
    mediation->SetReady(false);
    UntilAvailable();
    manager().OnWatchAd("admultiplier");
    h.StepSeconds(3.0f);
    // An empty log would let the next check pass without proving anything.
    ASSERT_FALSE(log.empty());
    // All four values contain this word, so one search covers them.
    EXPECT_FALSE(Logged("SECRET"));
}

}  // namespace game_test
