/*
 * Tests the HTTP client that answers from a script of addresses rather than from a network. A test
 * scripts an address with a body, a failure or a time-out, sends requests, and calls Poll to have
 * the callbacks run; nothing is delivered while sending. Holding an address delays its answers,
 * and a request log with separate counts records what was sent.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/net/scripted_http.h"

namespace engine_test {

namespace {
using engine::HttpResult;
using engine::ScriptedHttp;

struct Answer {
    std::optional<HttpResult> result;
    engine::HttpCallback Callback() {
        // The callback keeps a pointer to this object, so it must stay in place until the request
        // is answered or cancelled.
        return [this](const HttpResult& r) { result = r; };
    }
};
}  // namespace

TEST(ScriptedHttp, AnswersByAddressAtTheNextPollNeverInsideSend) {
    ScriptedHttp http;
    http.Answer("https://example.test/doc", R"({"a":1})");
    Answer a;
    http.Get("https://example.test/doc", a.Callback());
    EXPECT_FALSE(a.result.has_value());
    EXPECT_EQ(http.pendingCount(), 1u);
    http.Poll();
    ASSERT_TRUE(a.result && a.result->ok());
    EXPECT_EQ((*a.result)->body, R"({"a":1})");
    EXPECT_EQ((*a.result)->status, 200);
}

TEST(ScriptedHttp, ScriptedFailuresAreErrorsWithAMessage) {
    ScriptedHttp http;
    http.Fail("https://f.test/", "Could not resolve host");
    http.TimeOut("https://t.test/");
    http.Answer("https://s.test/", "gone", 500);
    struct Case {
        const char* url;
        const char* inMessage;
    };
    // The last address has no script at all and fails as refused; the one before it was answered,
    // but its status 500 makes the result an error.
    const Case cases[] = {{"https://f.test/", "Could not resolve host"},
                          {"https://t.test/", "timed out"},
                          {"https://s.test/", "HTTP 500"},
                          {"https://unknown.test/", "refused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Answer a;
        http.Get(c.url, a.Callback());
        http.Poll();
        ASSERT_TRUE(a.result.has_value());
        EXPECT_FALSE(a.result->ok());
        EXPECT_NE(a.result->message().find(c.inMessage), std::string::npos) << a.result->message();
        EXPECT_NE(a.result->message().find(c.url), std::string::npos);
    }
}

TEST(ScriptedHttp, HeldAddressWaitsUntilReleasedAndCancelDropsIt) {
    ScriptedHttp http;
    http.Answer("https://h.test/", "ok");
    http.Hold("https://h.test/");
    Answer kept, dropped;
    http.Get("https://h.test/", kept.Callback());
    const auto id = http.Get("https://h.test/", dropped.Callback());
    for (int i = 0; i < 5; ++i) http.Poll();
    EXPECT_FALSE(kept.result.has_value());
    // Cancelled while still held, so the release that follows has one request left to answer.
    http.Cancel(id);
    http.Release("https://h.test/");
    http.Poll();
    EXPECT_TRUE(kept.result && kept.result->ok());
    EXPECT_FALSE(dropped.result.has_value());
    // The count is of requests sent, so the cancelled one is included.
    EXPECT_EQ(http.RequestCount("https://h.test/"), 2u);
}

TEST(ScriptedHttp, ARequestSentFromACallbackWaitsForTheNextPoll) {
    ScriptedHttp http;
    http.Answer("https://a.test/", "a");
    Answer second;
    // The inner request goes out during the first Poll and is left for the second, so a callback
    // that always sends again cannot keep one Poll running for ever.
    http.Get("https://a.test/", [&](const HttpResult&) { http.Get("https://a.test/", second.Callback()); });
    http.Poll();
    EXPECT_FALSE(second.result.has_value());
    http.Poll();
    EXPECT_TRUE(second.result.has_value());
}

TEST(ScriptedHttp, TheRequestLogKeepsOnlyTheLatestWhileCountsKeepEverything) {
    ScriptedHttp http;
    http.Answer("https://probe.test/", "");
    // Enough to fill the log three times over: with a log of 100 this would be 307 requests, of
    // which only the latest could stay.
    const size_t sent = ScriptedHttp::kRequestLogSize * 3 + 7;
    for (size_t i = 0; i < sent; ++i) {
        http.Get("https://probe.test/", {});
        http.Poll();
    }
    http.Get("https://last.test/", {});
    ASSERT_EQ(http.requests().size(), ScriptedHttp::kRequestLogSize);
    EXPECT_EQ(http.requests().back().url, "https://last.test/");
    EXPECT_EQ(http.RequestCount("https://probe.test/"), sent);
    EXPECT_EQ(http.RequestCount("https://last.test/"), 1u);
    EXPECT_EQ(http.RequestCount("https://never.test/"), 0u);
}

}  // namespace engine_test

namespace engine_test {

TEST(ScriptedHttp, TakeRequestsHandsOutWhatWasSentSinceTheLastTake) {
    ScriptedHttp http;
    http.Get("https://a.test/1", {});
    http.Get("https://a.test/2?p=3", {});
    const auto first = http.TakeRequests();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].url, "https://a.test/1");
    EXPECT_EQ(first[1].url, "https://a.test/2?p=3");
    // The first take emptied the list, and nothing has been sent since.
    EXPECT_TRUE(http.TakeRequests().empty());
    http.Get("https://a.test/3", {});
    ASSERT_EQ(http.TakeRequests().size(), 1u);
    // More than the log holds: only the log's worth comes back.
    for (size_t i = 0; i < ScriptedHttp::kRequestLogSize + 5; ++i) http.Get("https://a.test/many", {});
    // Five more were sent than fit, so five are gone.
    EXPECT_EQ(http.TakeRequests().size(), ScriptedHttp::kRequestLogSize);
}

}  // namespace engine_test
