/*
 * Time-outs of the connectivity probe are checked twice, with a scripted HTTP client in game time
 * and with the real client against a local server in wall time. Both tests boot with a probe that
 * gets no answer, expect the offline state and its log line, then let an answer through and wait
 * for the network state to turn true.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ad_test_world.h"
#include "engine/net/http_client.h"
#include "engine/net/test_http_server.h"

namespace game_test {

using game_test::AdWorld;

TEST_F(AdWorld, AProbeThatTimesOutCountsAsNoNetworkAndOnlineReturnsAtALaterProbe) {
    http->TimeOut(game_test::kProbeUrl);
    Boot();
    h.StepSeconds(7.0f);
    EXPECT_FALSE(network().networkState);
    EXPECT_FALSE(manager().ifHasAdsAvailable);
    EXPECT_TRUE(Logged("connectivity probe: offline"));
    EXPECT_TRUE(Logged("timed out"));
    ASSERT_FALSE(http->requests().empty());
    EXPECT_GT(http->requests()[0].totalTimeoutSeconds, 0.0f);
    EXPECT_GT(http->requests()[0].connectTimeoutSeconds, 0.0f);
    // One probe every 3 s puts at most three into the 7 s played, at about 0, 3 and 6 s.
    const size_t probes = http->RequestCount(game_test::kProbeUrl);
    EXPECT_GE(probes, 2u);  // probing goes on every 3 s
    EXPECT_LE(probes, 3u);

    http->Answer(game_test::kProbeUrl, "", 204);
    // 240 frames are 4 s of game time, enough to reach the next probe.
    ASSERT_TRUE(h.StepUntil([this] { return network().networkState; }, 60 * 4));
    UntilAvailable();
}

namespace {

// The real client against a local server that never answers the probe.
struct RealProbe : AdWorld {
    engine_test::TestHttpServer server;

    RealProbe() {
        engine::PlatformSettings settings;
        settings.probeUrl = server.Url("/silent");
        // Kept short so that the silent address gives up well within the wait of the test.
        settings.probeTotalTimeoutSeconds = 0.3f;
        platform =
            std::make_unique<engine::Platform>(std::make_unique<engine::HttpClient>(), std::make_unique<engine::ScriptedMediationAds>(),
                                               std::make_unique<engine::ScriptedPlacementAds>(), settings);
        // The new platform holds no scripted client, so this pointer is cleared, and the two ad
        // pointers are fetched again because the old ones belonged to the replaced platform.
        http = nullptr;
        mediation = platform->scriptedMediationAds();
        placement = platform->scriptedPlacementAds();
    }
    // Game frames at a real pace, so transfers and their time-outs move on.
    bool StepUntilWall(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more after the loop, so the result tells success from running out of the 20
        // s.
        return done();
    }
};

}  // namespace

TEST_F(RealProbe, ASilentProbeAddressTimesOutAsOfflineAndNeverHangs) {
    Boot();
    ASSERT_TRUE(StepUntilWall([this] { return Logged("connectivity probe: offline"); })) << "the probe never answered";
    EXPECT_FALSE(network().networkState);
    EXPECT_TRUE(Logged("timed out"));

    // The address changes while the game runs, so this passes only if a later probe reads the
    // setting again.
    platform->settings().probeUrl = server.Url("/hello");
    ASSERT_TRUE(StepUntilWall([this] { return network().networkState; }));
    EXPECT_GE(server.RequestCount("/hello"), 1);
}

}  // namespace game_test
