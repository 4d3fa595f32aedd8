/*
 * Checks that the connectivity probe turns the outcome of one HTTP request into a yes or no, with
 * an error text for the no. Two tests use a scripted client, where a single poll delivers the
 * answer; the last uses the real client against the local test server and has to poll until the
 * answer arrives. In all of them the settings are changed after the probe was built, and the next
 * check must follow them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/scripted_http.h"
#include "engine/net/test_http_server.h"
#include "engine/platform/connectivity_probe.h"

namespace engine_test {

namespace {
struct Outcome {
    // Stays empty until the callback has run, so "no answer yet" differs from "offline".
    std::optional<bool> online;
    std::string error;
};
}  // namespace

TEST(ConnectivityProbe, OnlineOnlyWhenTheRequestFinishedWithoutAnError) {
    engine::ScriptedHttp http;
    engine::PlatformSettings settings;
    settings.probeUrl = "https://probe.test/";
    engine::ConnectivityProbe probe(http, settings);
    struct Case {
        const char* name;
        std::function<void()> script;
        bool online;
    };
    // The cases share one client and one address, so each script has to replace what the case
    // before it set up. Forgetting the address leaves no answer for it, and the request then
    // fails.
    const Case cases[] = {
        {"answer", [&] { http.Answer(settings.probeUrl, "", 204); }, true},
        {"refused", [&] { http.Forget(settings.probeUrl); }, false},
        {"time-out", [&] { http.TimeOut(settings.probeUrl); }, false},
        {"server error", [&] { http.Answer(settings.probeUrl, "", 503); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        Outcome o;
        probe.Check([&o](bool online, const std::string& error) {
            o.online = online;
            o.error = error;
        });
        http.Poll();
        ASSERT_TRUE(o.online.has_value());
        EXPECT_EQ(*o.online, c.online);
        // The error text must be there exactly when the result is offline.
        EXPECT_EQ(o.error.empty(), c.online);
    }
}

TEST(ConnectivityProbe, EveryCheckUsesTheAddressAndTimeOutsOfTheSettings) {
    engine::ScriptedHttp http;
    engine::PlatformSettings settings;
    EXPECT_EQ(settings.probeUrl.rfind("https://", 0), 0u);  // a public HTTPS address by default
    engine::ConnectivityProbe probe(http, settings);
    // An empty callback is allowed; the request is still sent, and the request list is all this
    // test looks at.
    probe.Check({});
    // The probe is not built anew, so the second request shows that the settings are read at the
    // time of the check.
    settings.probeUrl = "http://127.0.0.1:9/";
    settings.probeTotalTimeoutSeconds = 2.5f;
    probe.Check({});
    ASSERT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(http.requests()[0].url, engine::PlatformSettings{}.probeUrl);
    EXPECT_EQ(http.requests()[1].url, "http://127.0.0.1:9/");
    EXPECT_EQ(http.requests()[1].totalTimeoutSeconds, 2.5f);
    EXPECT_GT(http.requests()[1].connectTimeoutSeconds, 0.0f);
}

TEST(ConnectivityProbe, AProbeThatTimesOutOnTheWireCountsAsOffline) {
    // Declared before the client, so it is destroyed after it.
    engine_test::TestHttpServer server;
    engine::HttpClient http;
    engine::PlatformSettings settings;
    // Long enough for a local answer, and short enough that the silent path ends soon.
    settings.probeTotalTimeoutSeconds = 0.3f;
    engine::ConnectivityProbe probe(http, settings);
    for (const char* path : {"/hello", "/silent"}) {
        SCOPED_TRACE(path);
        settings.probeUrl = server.Url(path);
        Outcome o;
        probe.Check([&o](bool online, const std::string& error) {
            o.online = online;
            o.error = error;
        });
        // A generous limit of 20 seconds, so that a probe that never answers fails the test
        // instead of hanging it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!o.online && std::chrono::steady_clock::now() < giveUp) {
            // The callback arrives through this poll, so the loop has to keep calling it.
            http.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(o.online.has_value()) << "the probe never answered";
        EXPECT_EQ(*o.online, std::string(path) == "/hello") << o.error;
    }
}

}  // namespace engine_test
