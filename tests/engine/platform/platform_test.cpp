/*
 * Checks how a platform is tied to an engine and what the scripted and local kinds offer. Once
 * attached, it can be found through the engine and each frame polls it; unattached, it must be
 * polled by hand. Attaching another replaces it, and destroying it detaches it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/net/scripted_http.h"
#include "engine/platform/platform.h"
#include "harness/harness.h"

namespace engine_test {

TEST(Platform, AnAttachedPlatformIsFoundAndPolledByTheFrameLoop) {
    harness::Harness h;
    EXPECT_EQ(engine::Platform::Of(h.engine()), &h.platform());  // the harness's scripted one, replaced here
    auto platform = engine::Platform::CreateScripted();
    platform->AttachTo(h.engine());
    EXPECT_EQ(engine::Platform::Of(h.engine()), platform.get());

    platform->scriptedHttp()->Answer("https://doc.test/", "{}");
    std::optional<bool> answered;
    platform->http().Get("https://doc.test/", [&answered](const engine::HttpResult& r) { answered = r.ok(); });
    // Nothing polls the platform directly; the frame alone delivers the answer prepared above.
    h.Step();
    EXPECT_EQ(answered, std::optional<bool>(true));

    platform.reset();
    EXPECT_EQ(engine::Platform::Of(h.engine()), nullptr);
    h.Step();  // the detached pump is freed without touching the gone platform
}

TEST(Platform, AScriptedPlatformIsOnlineAndHasVideosReady) {
    auto platform = engine::Platform::CreateScripted();
    std::optional<bool> online;
    platform->probe().Check([&online](bool isOnline, const std::string&) { online = isOnline; });
    // Not attached to an engine, so the answer needs this explicit Poll.
    platform->Poll();
    EXPECT_EQ(online, std::optional<bool>(true));
    EXPECT_TRUE(platform->mediationAds().IsRewardedVideoReady());
    EXPECT_TRUE(platform->placementAds().HasRewardedVideo(engine::IPlacementAds::kDefaultLocation));
}

TEST(Platform, AttachingASecondPlatformReplacesTheFirst) {
    harness::Harness h;
    auto first = engine::Platform::CreateScripted();
    auto second = engine::Platform::CreateScripted();
    first->AttachTo(h.engine());
    second->AttachTo(h.engine());
    EXPECT_EQ(engine::Platform::Of(h.engine()), second.get());
    // Destroying a platform that has already been replaced must leave the newer one in place;
    // clearing the engine's entry regardless would lose it.
    first.reset();
    EXPECT_EQ(engine::Platform::Of(h.engine()), second.get());
    h.Step();
}

TEST(Platform, LocalPlatformHasTheRealClientAndNoScriptedParts) {
    harness::Harness h;
    auto platform = engine::Platform::CreateLocal(h.engine());
    // Scripting calls on a local platform are harmless to make but do nothing: a null pointer
    // here, false below. Without settings, the account ids stay empty.
    EXPECT_EQ(platform->scriptedHttp(), nullptr);
    EXPECT_FALSE(platform->ScriptNextVideo(engine::VideoOutcome::Complete));
    EXPECT_TRUE(platform->settings().mediationAccount.appId.empty());
    EXPECT_TRUE(platform->settings().placementAccount.appKey.empty());
}

}  // namespace engine_test
