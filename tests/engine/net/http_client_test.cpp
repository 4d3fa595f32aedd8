/*
 * Drives the real HTTP client against a test server, covering answers, redirects, failures,
 * threading, cancelling and destruction. A test sends a request with a callback, then polls until
 * the callback has stored or counted its result; the callbacks write to variables of the test.
 * Waiting loops have a deadline of 20 seconds, so a lost answer shows up as a failed check and not
 * as a stuck run. Failed transfers and error statuses arrive through the same callback as good
 * answers, as results that are not ok.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/test_http_server.h"

namespace engine_test {

namespace {

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResult;

// The server is declared first and so destroyed last: the client drops its requests while the
// server still exists.
struct HttpClientTest : ::testing::Test {
    engine_test::TestHttpServer server;
    HttpClient client;

    // Polls as the frame loop would until the answer comes; a request that is never answered
    // fails the test instead of hanging it.
    HttpResult Fetch(HttpRequest request) {
        std::optional<HttpResult> answer;
        client.Send(std::move(request), [&answer](const HttpResult& r) { answer = r; });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer && std::chrono::steady_clock::now() < giveUp) {
            client.Poll();
            if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!answer) return HttpResult::Fail("test: no answer (hang)");
        return *answer;
    }
    // Sets only the address, leaving the method and limits at their defaults for the caller to
    // change.
    HttpRequest Get(const std::string& path) {
        HttpRequest r;
        r.url = server.Url(path);
        return r;
    }
    // Returns without a word when the deadline passes, so callers must check their own results
    // afterwards.
    void PollUntilIdle() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

}  // namespace

TEST_F(HttpClientTest, GetAnswersStatusBodyHeadersAndAddress) {
    const HttpResult r = Fetch(Get("/hello"));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hello");
    EXPECT_EQ(r->Header("x-greeting"), "hi");
    EXPECT_EQ(r->url, server.Url("/hello"));
}

TEST_F(HttpClientTest, PostSendsItsHeadersAndBody) {
    HttpRequest r = Get("/echo");
    r.method = HttpMethod::Post;
    r.headers = {{"X-Test", "abc"}, {"Content-Type", "application/json"}};
    r.body = R"({"cash":1e300})";
    const HttpResult answer = Fetch(r);
    ASSERT_TRUE(answer.ok()) << answer.message();
    // The /echo page answers with verb, X-Test header and body joined by bars, so one comparison
    // covers all three.
    EXPECT_EQ(answer->body, R"(POST|abc|{"cash":1e300})");
}

// A cloud record runs to kilobytes: the whole body arrives under the PUT verb.
TEST_F(HttpClientTest, PutSendsItsVerbHeadersAndWholeBody) {
    // The 8,000 filler characters and the 13 around them make a body of 8,013 bytes.
    const std::string body = "{\"record\":\"" + std::string(8000, 'x') + "\"}";
    std::optional<HttpResult> answer;
    client.Put(server.Url("/echo"), body, {{"X-Test", "put"}}, [&answer](const HttpResult& r) { answer = r; });
    PollUntilIdle();
    ASSERT_TRUE(answer && answer->ok()) << (answer ? answer->message() : "no answer");
    EXPECT_EQ((*answer)->body, "PUT|put|" + body);
}

TEST_F(HttpClientTest, FollowsARedirectToTheFinalAddress) {
    const HttpResult r = Fetch(Get("/redirect"));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->body, "hello");
    EXPECT_EQ(r->url, server.Url("/hello"));
}

TEST_F(HttpClientTest, RedirectsAreBoundedAndALoopIsAnError) {
    HttpRequest r = Get("/loop");
    r.maxRedirects = 2;
    const HttpResult answer = Fetch(r);
    ASSERT_FALSE(answer.ok());
    EXPECT_NE(answer.message().find("GET " + server.Url("/loop")), std::string::npos) << answer.message();
    EXPECT_EQ(server.RequestCount("/loop"), 3);  // the first request and two redirects, no more
}

// Every way a request can go wrong ends in one answer that is an error with a message.
TEST_F(HttpClientTest, FailuresRefusalsAndTimeOutsAreErrorsNeverHangs) {
    struct Case {
        const char* name;
        HttpRequest request;
        const char* inMessage;
    };
    HttpRequest missing = Get("/missing");
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(engine_test::TestHttpServer::ClosedPort()) + "/";
    HttpRequest slow = Get("/slow");
    // Well under the 20 seconds Fetch waits, so the client's own time-out ends the request and not
    // the test's deadline.
    slow.totalTimeoutSeconds = 0.3f;
    HttpRequest silent = Get("/silent");
    silent.totalTimeoutSeconds = 0.3f;
    HttpRequest tooBig = Get("/hello");
    tooBig.maxResponseBytes = 3;
    HttpRequest otherScheme;
    otherScheme.url = "file:///etc/hostname";
    const Case cases[] = {
        {"http status", missing, "HTTP 404"},         {"refused", refused, "connect"},
        {"slow answer", slow, "timed out"},           {"no answer", silent, "timed out"},
        {"too large", tooBig, "larger than 3 bytes"}, {"not http", otherScheme, "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult r = Fetch(c.request);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.message(), "test: no answer (hang)");
        EXPECT_NE(r.message().find(c.inMessage), std::string::npos) << r.message();
    }
}

TEST_F(HttpClientTest, AnswersComeOnlyFromPollOnThePollingThread) {
    std::optional<std::thread::id> answeredOn;
    // True only until Send has returned; the callback copies it, which tells an answer given
    // inside Send from a later one.
    bool insideSend = true;
    bool answeredInsideSend = false;
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(engine_test::TestHttpServer::ClosedPort()) + "/";
    client.Send(refused, [&](const HttpResult&) {
        answeredInsideSend = insideSend;
        answeredOn = std::this_thread::get_id();
    });
    insideSend = false;
    EXPECT_FALSE(answeredOn.has_value());
    PollUntilIdle();
    ASSERT_TRUE(answeredOn.has_value());
    EXPECT_FALSE(answeredInsideSend);
    EXPECT_EQ(*answeredOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, ACancelledRequestIsNeverAnswered) {
    int answers = 0;
    const auto slowId = client.Send(Get("/slow"), [&](const HttpResult&) { ++answers; });
    const auto helloId = client.Send(Get("/hello"), [&](const HttpResult&) { ++answers; });
    // One poll before cancelling, so that the requests may already be under way.
    client.Poll();
    client.Cancel(slowId);
    client.Cancel(helloId);
    EXPECT_EQ(client.pendingCount(), 0u);
    // Fifty rounds of 2 ms give a late answer at least 100 ms to appear.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(answers, 0);
}

TEST_F(HttpClientTest, ManyRequestsAreEachAnsweredOnceAndACallbackMaySendTheNext) {
    // Counts answers by request number: twelve keys mean none was lost, and a count of 1 means
    // none came twice. Requests 0, 3, 6 and 9 ask for the missing page, so failures are mixed in.
    std::map<int, int> answers;
    for (int i = 0; i < 12; ++i) {
        client.Send(Get(i % 3 == 0 ? "/missing" : "/hello"), [&answers, i](const HttpResult&) { ++answers[i]; });
    }
    bool chained = false;
    // The inner Send runs inside Poll; the new request has to count as pending by the time Poll
    // returns, or PollUntilIdle could stop before chained is set.
    client.Send(Get("/hello"), [&](const HttpResult&) { client.Send(Get("/echo"), [&](const HttpResult& r) { chained = r.ok(); }); });
    PollUntilIdle();
    EXPECT_EQ(answers.size(), 12u);
    for (const auto& [i, count] : answers) EXPECT_EQ(count, 1) << i;
    EXPECT_TRUE(chained);
}

TEST(HttpClientLifetime, DestroyingTheClientDropsPendingRequestsSilently) {
    engine_test::TestHttpServer server;
    int answers = 0;
    {
        // The inner block destroys the client while the server and the counter are still alive, so
        // a callback made during destruction would be counted and not touch a dead variable.
        HttpClient client;
        engine::HttpRequest r;
        r.url = server.Url("/silent");
        client.Send(r, [&](const HttpResult&) { ++answers; });
        client.Poll();
    }
    EXPECT_EQ(answers, 0);
}

}  // namespace engine_test
