/*
 * Plays rewarded videos on a local platform inside a headless harness and checks what the game is
 * told. The platform is attached to the engine, so stepping the harness is what moves loading,
 * countdown and callbacks forward. The mediation ads answer through one callback per show, the
 * placement ads through registered callback sets, and both use the same overlay. A video has to
 * finish loading before it can be shown, and showing it uses it up. Placement events are recorded
 * as strings in one list, so tests can compare their exact order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/platform/rewarded_video_overlay.h"
#include "engine/ui/canvas.h"
#include "harness/harness.h"

namespace engine_test {

namespace {

using engine::VideoOutcome;

// A desktop player's platform on a headless engine: overlay videos of 3 s after a 1 s load.
struct LocalAdsTest : ::testing::Test {
    // Declared before the platform, which is attached to this engine and must not outlive it.
    harness::Harness h;
    std::unique_ptr<engine::Platform> platform;
    std::vector<std::string> calls;

    void SetUp() override {
        h.Register("Empty", [](engine::Scene& s) { s.CreateObject("Screen"); });
        h.Load("Empty");
        engine::PlatformSettings settings;
        settings.localVideo.videoSeconds = 3.0f;
        settings.localVideo.loadSeconds = 1.0f;
        platform = engine::Platform::CreateLocal(h.engine(), settings);
        platform->AttachTo(h.engine());
    }
    // Lets the platform go while the engine and the recording list that its callbacks write to
    // still exist.
    void TearDown() override { platform.reset(); }

    bool OverlayShowing() const { return h.Active(engine::RewardedVideoOverlay::kObjectName); }
    std::string Countdown() const { return h.Text(std::string(engine::RewardedVideoOverlay::kObjectName) + "/Countdown"); }
    void ClickClose() { h.Click(std::string(engine::RewardedVideoOverlay::kObjectName) + "/CloseButton"); }

    // Writes each event as "name:location", with the reward added on completion, as in
    // "complete:Default:1". The error text of a failed load is left out. An "init:true" entry is
    // recorded as well, so tests that compare the whole list either expect it or clear it first.
    void Listen() {
        engine::PlacementAdsCallbacks cb;
        cb.didCacheRewardedVideo = [this](const std::string& l) { calls.push_back("cache:" + l); };
        cb.didDisplayRewardedVideo = [this](const std::string& l) { calls.push_back("display:" + l); };
        cb.didCompleteRewardedVideo = [this](const std::string& l, int reward) {
            calls.push_back("complete:" + l + ":" + std::to_string(reward));
        };
        cb.didDismissRewardedVideo = [this](const std::string& l) { calls.push_back("dismiss:" + l); };
        cb.didCloseRewardedVideo = [this](const std::string& l) { calls.push_back("close:" + l); };
        cb.didFailToLoadRewardedVideo = [this](const std::string& l, const std::string&) { calls.push_back("fail:" + l); };
        cb.didInitialize = [this](bool status) { calls.push_back(status ? "init:true" : "init:false"); };
        platform->placementAds().AddCallbacks(cb);
    }
};

}  // namespace

TEST_F(LocalAdsTest, MediationVideoIsReadyAfterLoadingAndCompletesWhenWatchedToTheEnd) {
    auto& ads = platform->mediationAds();
    EXPECT_FALSE(ads.IsRewardedVideoReady());
    // Slightly over the load time of 1 s, so that the frame which finishes the load is surely
    // included.
    h.StepSeconds(1.1f);
    ASSERT_TRUE(ads.IsRewardedVideoReady());

    std::optional<bool> done;
    ads.ShowRewardedVideo([&done](bool completed) { done = completed; });
    h.Step();
    EXPECT_TRUE(OverlayShowing());
    // The countdown rounds up. One frame in, just under 3 s remain and it reads 3; after another
    // 1.5 s about 1.5 s remain and it reads 2.
    EXPECT_EQ(Countdown(), "Reward in 3");
    EXPECT_FALSE(ads.IsRewardedVideoReady());  // one video at a time
    h.StepSeconds(1.5f);
    EXPECT_EQ(Countdown(), "Reward in 2");
    EXPECT_FALSE(done.has_value());
    // Brings the total to a little over 3.1 s, past the video's end at 3 s.
    h.StepSeconds(1.6f);
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(*done);
    EXPECT_FALSE(OverlayShowing());
    EXPECT_FALSE(ads.IsRewardedVideoReady());  // the next one loads
    h.StepSeconds(1.1f);
    EXPECT_TRUE(ads.IsRewardedVideoReady());
}

TEST_F(LocalAdsTest, ClosingTheOverlayEarlySkipsTheVideo) {
    auto& ads = platform->mediationAds();
    h.StepSeconds(1.1f);
    std::optional<bool> done;
    ads.ShowRewardedVideo([&done](bool completed) { done = completed; });
    h.StepSeconds(1.0f);
    // One of three seconds has been watched. The result is there right after the click, with no
    // further step, and it is false, not missing.
    ClickClose();
    ASSERT_TRUE(done.has_value());
    EXPECT_FALSE(*done);
    EXPECT_FALSE(OverlayShowing());
}

TEST_F(LocalAdsTest, AShowWithNothingReadyFailsLaterNotInsideTheCall) {
    std::optional<bool> done;
    // No time has passed, so nothing is loaded. The answer waits for the next frame, which means a
    // caller can finish its own bookkeeping after this call before the callback runs.
    platform->mediationAds().ShowRewardedVideo([&done](bool completed) { done = completed; });
    EXPECT_FALSE(done.has_value());
    h.Step();
    ASSERT_TRUE(done.has_value());
    EXPECT_FALSE(*done);
    EXPECT_FALSE(OverlayShowing());
}

TEST_F(LocalAdsTest, OverlayCoversEveryScreenOnAPersistentCanvas) {
    h.StepSeconds(1.1f);
    // An empty callback is accepted; a show need not have a listener.
    platform->mediationAds().ShowRewardedVideo({});
    h.Step();
    // Looked up among the persistent objects, which survive a scene change; an overlay in the
    // scene itself would vanish with the Load below.
    engine::SceneObject* overlay = h.engine().FindPersistent(engine::RewardedVideoOverlay::kObjectName);
    ASSERT_NE(overlay, nullptr);
    auto* canvas = overlay->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortOrder(), engine::RewardedVideoOverlay::kSortOrder);
    h.Load("Empty");  // a scene change does not end the video
    EXPECT_TRUE(OverlayShowing());
}

TEST_F(LocalAdsTest, PlacementCachesAfterLoadingThenReportsAWatchedVideoInOrder) {
    auto& ads = platform->placementAds();
    // The callbacks are added after the platform was made and is already initialized, yet they
    // still hear of it: "init:true" heads the list below.
    Listen();
    EXPECT_TRUE(ads.IsInitialized());
    ads.CacheRewardedVideo("Default");
    EXPECT_FALSE(ads.HasRewardedVideo("Default"));
    h.StepSeconds(1.1f);
    ASSERT_TRUE(ads.HasRewardedVideo("Default"));
    EXPECT_EQ(calls, (std::vector<std::string>{"init:true", "cache:Default"}));
    calls.clear();

    ads.ShowRewardedVideo("Default");
    EXPECT_FALSE(ads.HasRewardedVideo("Default"));  // the cached video is used up
    h.StepSeconds(3.1f);
    // Dismiss and close follow a fully watched video too, so only the complete event tells a
    // reward is due.
    EXPECT_EQ(calls, (std::vector<std::string>{"display:Default", "complete:Default:1", "dismiss:Default", "close:Default"}));
}

TEST_F(LocalAdsTest, PlacementVideoClosedEarlyIsDismissedWithoutCompletion) {
    auto& ads = platform->placementAds();
    Listen();
    ads.SetAutoCacheAds(true);  // caches the default placement now and after every show
    h.StepSeconds(1.1f);
    calls.clear();
    ads.ShowRewardedVideo("Default");
    h.StepSeconds(0.5f);
    ClickClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"display:Default", "dismiss:Default", "close:Default"}));
    // No one asks for a new video here; auto-caching started the load after the show, and 1.1 s
    // covers it.
    h.StepSeconds(1.1f);
    EXPECT_TRUE(ads.HasRewardedVideo("Default"));
}

TEST_F(LocalAdsTest, PlacementWithoutAVideoOrRefusedShowsNothing) {
    auto& ads = platform->placementAds();
    Listen();
    // Lets the pending "init:true" arrive, so that clearing the list leaves only what the show
    // causes.
    h.Step();
    calls.clear();
    ads.ShowRewardedVideo("Default");
    h.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"fail:Default"}));
    EXPECT_FALSE(OverlayShowing());

    engine::PlacementAdsCallbacks refusing;
    // Only this field is set, and the set added by Listen leaves it unset, so one refusal is
    // enough to stop the show.
    refusing.shouldDisplayRewardedVideo = [](const std::string&) { return false; };
    ads.AddCallbacks(refusing);
    ads.CacheRewardedVideo("Default");
    h.StepSeconds(1.1f);
    calls.clear();
    ads.ShowRewardedVideo("Default");
    h.StepSeconds(0.5f);
    // A refusal is silent: no fail event is sent, and the cached video is not used up, unlike in a
    // real show.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(OverlayShowing());
    EXPECT_TRUE(ads.HasRewardedVideo("Default"));
}

}  // namespace engine_test
