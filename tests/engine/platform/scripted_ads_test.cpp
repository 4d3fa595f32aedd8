/*
 * Drives the scripted ad services through whole video shows and checks what their callers hear. A
 * test scripts an outcome, asks for a show and then calls Poll, which moves the show on. The
 * mediation service answers with one bool per show, while the placement service calls a set of
 * listener functions whose order matters. A scripted next outcome is used up by one show, after
 * which the default applies again. The last test scripts both services through the platform object
 * that holds them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/scripted_mediation_ads.h"
#include "engine/platform/scripted_placement_ads.h"

namespace engine_test {

using engine::VideoOutcome;

TEST(VideoOutcome, ParsesTheScriptWords) {
    EXPECT_EQ(engine::ParseVideoOutcome("complete"), VideoOutcome::Complete);
    EXPECT_EQ(engine::ParseVideoOutcome("fail"), VideoOutcome::Fail);
    EXPECT_EQ(engine::ParseVideoOutcome("skip"), VideoOutcome::Skip);
    EXPECT_EQ(engine::ParseVideoOutcome("never"), VideoOutcome::NeverCompletes);
    // Matching is case-sensitive, and an unknown word gives an empty optional rather than a
    // default outcome.
    EXPECT_FALSE(engine::ParseVideoOutcome("Complete").has_value());
    EXPECT_FALSE(engine::ParseVideoOutcome("").has_value());
    for (auto o : {VideoOutcome::Complete, VideoOutcome::Fail, VideoOutcome::Skip, VideoOutcome::NeverCompletes}) {
        EXPECT_EQ(engine::ParseVideoOutcome(engine::VideoOutcomeName(o)), o);
    }
}

TEST(ScriptedMediationAds, EachShowEndsAsScriptedAtTheNextPoll) {
    engine::ScriptedMediationAds ads;
    std::vector<bool> answers;
    auto record = [&answers](bool completed) { answers.push_back(completed); };
    ads.SetNextOutcome(VideoOutcome::Skip);
    ads.ShowRewardedVideo(record);
    // The callback must not run inside ShowRewardedVideo; the result waits for Poll.
    EXPECT_TRUE(answers.empty());
    ads.Poll();
    ads.ShowRewardedVideo(record);  // the next outcome was used up: back to the default
    ads.Poll();
    ads.SetDefaultOutcome(VideoOutcome::Fail);
    ads.ShowRewardedVideo(record);
    ads.Poll();
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));

    ads.SetNextOutcome(VideoOutcome::NeverCompletes);
    ads.ShowRewardedVideo(record);
    // Ten polls add nothing to the three answers already there, so this outcome does not time out
    // by polling.
    for (int i = 0; i < 10; ++i) ads.Poll();
    EXPECT_EQ(answers.size(), 3u);
    // FinishWaiting returns true because a video is waiting. The second call below returns false,
    // as there is nothing left to finish.
    EXPECT_TRUE(ads.FinishWaiting(true));
    ads.Poll();
    EXPECT_EQ(answers.back(), true);
    EXPECT_FALSE(ads.FinishWaiting(true));
    // Skip, the default, Fail and the waiting one: a show counts even if it has not been answered
    // by itself.
    EXPECT_EQ(ads.showCount(), 4);
}

TEST(ScriptedPlacementAds, OutcomesReachTheListenersInTheNetworksOrder) {
    struct Case {
        VideoOutcome outcome;
        std::vector<std::string> calls;
    };
    // Skip differs from Complete just by the missing reward call. Fail asks permission but
    // displays nothing, and NeverCompletes stops after the question.
    const Case cases[] = {
        {VideoOutcome::Complete, {"should", "display", "complete:1", "dismiss", "close"}},
        {VideoOutcome::Skip, {"should", "display", "dismiss", "close"}},
        {VideoOutcome::Fail, {"should", "fail"}},
        {VideoOutcome::NeverCompletes, {"should"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::VideoOutcomeName(c.outcome));
        engine::ScriptedPlacementAds ads;
        std::vector<std::string> calls;
        engine::PlacementAdsCallbacks cb;
        cb.shouldDisplayRewardedVideo = [&](const std::string&) {
            calls.push_back("should");
            return true;
        };
        cb.didDisplayRewardedVideo = [&](const std::string&) { calls.push_back("display"); };
        // The reward goes into the recorded text, so "complete:1" checks the amount along with the
        // order.
        cb.didCompleteRewardedVideo = [&](const std::string&, int reward) { calls.push_back("complete:" + std::to_string(reward)); };
        cb.didDismissRewardedVideo = [&](const std::string&) { calls.push_back("dismiss"); };
        cb.didCloseRewardedVideo = [&](const std::string&) { calls.push_back("close"); };
        cb.didFailToLoadRewardedVideo = [&](const std::string&, const std::string&) { calls.push_back("fail"); };
        ads.AddCallbacks(cb);
        ads.SetNextOutcome(c.outcome);
        ads.ShowRewardedVideo(engine::IPlacementAds::kDefaultLocation);
        ads.Poll();
        // A second poll would expose a call that is repeated or comes late.
        ads.Poll();
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(ScriptedPlacementAds, ARefusingListenerStopsTheShowAndARemovedOneHearsNothing) {
    engine::ScriptedPlacementAds ads;
    int heard = 0;
    engine::PlacementAdsCallbacks refusing;
    refusing.shouldDisplayRewardedVideo = [](const std::string&) { return false; };
    refusing.didDismissRewardedVideo = [&](const std::string&) { ++heard; };
    const auto id = ads.AddCallbacks(refusing);
    ads.ShowRewardedVideo("Default");
    ads.Poll();
    EXPECT_EQ(ads.refusedCount(), 1);
    EXPECT_EQ(heard, 0);
    ads.RemoveCallbacks(id);
    EXPECT_EQ(ads.callbackCount(), 0u);
    // With the refusing listener gone, a dismissal from this show must not reach its old callback.
    ads.ShowRewardedVideo("Default");
    ads.Poll();
    EXPECT_EQ(heard, 0);
}

TEST(ScriptedPlacementAds, ACacheRequestFillsThePlacementAtTheNextPoll) {
    engine::ScriptedPlacementAds ads;
    ads.SetHasVideo(false);
    std::vector<std::string> cached;
    engine::PlacementAdsCallbacks cb;
    cb.didCacheRewardedVideo = [&](const std::string& location) { cached.push_back(location); };
    ads.AddCallbacks(cb);
    ads.CacheRewardedVideo("Default");
    // The request alone does not make a video available; Poll does, and it reports the location.
    EXPECT_FALSE(ads.HasRewardedVideo("Default"));
    ads.Poll();
    EXPECT_TRUE(ads.HasRewardedVideo("Default"));
    EXPECT_EQ(cached, (std::vector<std::string>{"Default"}));
    EXPECT_EQ(ads.cacheCount(), 1);
}

TEST(Platform, ScriptModeSetsTheNextVideoOfBothNetworks) {
    auto platform = engine::Platform::CreateScripted();
    ASSERT_TRUE(platform->ScriptNextVideo(VideoOutcome::Skip));
    std::vector<bool> answers;
    platform->mediationAds().ShowRewardedVideo([&](bool completed) { answers.push_back(completed); });
    // Both shows are asked for before any poll. The first takes the scripted Skip and the second
    // the default, so one Poll yields false, then true.
    platform->mediationAds().ShowRewardedVideo([&](bool completed) { answers.push_back(completed); });
    int dismissed = 0, completed = 0;
    engine::PlacementAdsCallbacks cb;
    cb.didDismissRewardedVideo = [&](const std::string&) { ++dismissed; };
    cb.didCompleteRewardedVideo = [&](const std::string&, int) { ++completed; };
    platform->placementAds().AddCallbacks(cb);
    platform->placementAds().ShowRewardedVideo("Default");
    platform->Poll();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    // The same ScriptNextVideo call also reached the placement service: its video is dismissed
    // without a reward.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(completed, 0);
}

}  // namespace engine_test
