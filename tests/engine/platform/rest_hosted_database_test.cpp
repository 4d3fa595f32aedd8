// The hosted database over HTTP, against a small database peer on 127.0.0.1: what a read of each
// kind of answer delivers, writes, the watch's polling, the connection flag, and that the id
// token never reaches the log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http.h"
#include "engine/net/test_http_server.h"
#include "engine/platform/rest_hosted_database.h"

namespace engine_test {

namespace {

using Value = engine::HostedDatabase::Value;
using namespace std::chrono_literals;

constexpr const char* kNode = "users/u1/android";
constexpr const char* kNodeRoute = "/db/users/u1/android.json";
// Needs escaping in a query; the log must never hold it, escaped or not.
const std::string kToken = "tok en+/=&x";
const std::string kEscapedToken = "tok%20en%2B%2F%3D%26x";

// Keeps one node as a server would: a PUT stores the value (re-written with its members sorted
// and no spaces, as servers normalise), a GET gives it back, "null" while absent. A test can
// make the node answer otherwise for a while.
struct Peer {
    std::mutex mutex;
    std::string value = "null";
    std::optional<TestReply> instead;
    std::vector<TestRequest> requests;

    void Serve(TestHttpServer& server) {
        server.SetRoute(kNodeRoute, [this](const TestRequest& r) {
            std::lock_guard lock(mutex);
            requests.push_back(r);
            if (instead) return *instead;
            if (r.method == "PUT") value = nlohmann::json::parse(r.body).dump();
            return TestReply{200, value, {{"Content-Type", "application/json"}}};
        });
        server.SetRoute("/db/.info/connected.json", [](const TestRequest&) { return TestReply{200, "true", {}}; });
    }
    void Set(std::string v) {
        std::lock_guard lock(mutex);
        value = std::move(v);
    }
    void AnswerInstead(std::optional<TestReply> reply) {
        std::lock_guard lock(mutex);
        instead = std::move(reply);
    }
    std::vector<TestRequest> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
};

struct RestDatabase : ::testing::Test {
    TestHttpServer server;
    Peer peer;
    engine::HttpClient http;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    std::unique_ptr<engine::RestHostedDatabase> db;
    std::vector<std::string> log;
    engine::Log::Sink previousSink;

    std::vector<Value> seen;
    std::vector<bool> connected;

    void SetUp() override {
        peer.Serve(server);
        previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        db.reset();
        engine::Log::SetSink(previousSink);
        for (const std::string& line : log) {
            EXPECT_EQ(line.find(kToken), std::string::npos) << line;
            EXPECT_EQ(line.find(kEscapedToken), std::string::npos) << line;
        }
    }

    engine::RestHostedDatabase& Open(std::string url = {}, float totalTimeoutSeconds = 10.0f) {
        engine::HostedDatabaseSettings settings;
        settings.url = url.empty() ? server.Url("/db/") : std::move(url);
        settings.totalTimeoutSeconds = totalTimeoutSeconds;
        db = std::make_unique<engine::RestHostedDatabase>(
            http, settings, [] { return kToken; }, [this] { return now; });
        return *db;
    }
    void WatchNode() {
        ASSERT_NE(db->Watch(kNode, [this](const Value& v) { seen.push_back(v); }), 0u);
    }
    void WatchConnection() {
        db->WatchConnected([this](bool c) { connected.push_back(c); });
    }
    // Frames until every request is answered and its outcome delivered; a hang fails the test.
    void Settle() {
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        db->Poll();
        while (http.pendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
            http.Poll();
            db->Poll();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(http.pendingCount(), 0u) << "a request was never answered";
        db->Poll();
    }
    size_t NodeRequests() { return peer.Requests().size(); }
};

}  // namespace

// What one read of the node delivers, for each way the server can answer. A read that fails must
// not look like an empty node: the game would take it for "no record" and upload over the record.
TEST_F(RestDatabase, AReadDeliversOnlyWhatTheServerGave) {
    struct Case {
        const char* name;
        TestReply reply;
        std::optional<Value> delivered;  // nullopt: nothing delivered
        float totalTimeoutSeconds = 10.0f;
    };
    TestReply silent;
    silent.silent = true;
    const std::string record = R"({"UserId":"u1","Gold":250})";
    const std::vector<Case> cases = {
        {"null", {200, "null", {}}, Value()},
        {"record", {200, record, {}}, Value(record)},
        {"bad JSON", {200, "{\"UserId\":", {}}, std::nullopt},
        {"401", {401, R"({"error":"Permission denied"})", {}}, std::nullopt},
        {"time-out", silent, std::nullopt, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        connected.clear();
        log.clear();
        peer.AnswerInstead(c.reply);
        Open({}, c.totalTimeoutSeconds);
        WatchNode();
        WatchConnection();
        Settle();
        if (c.delivered) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0], *c.delivered);
            EXPECT_EQ(connected, std::vector<bool>{true});
            EXPECT_EQ(db->Peek(kNode), *c.delivered);
        } else {
            EXPECT_TRUE(seen.empty());
            EXPECT_EQ(connected, std::vector<bool>{false});
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find(kNode), std::string::npos) << log[0];
        }
        const std::vector<TestRequest> requests = peer.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().method, "GET");
        EXPECT_EQ(requests.back().path, std::string(kNodeRoute) + "?auth=" + kEscapedToken);
    }
}

TEST_F(RestDatabase, AWriteIsSentWholeAndComesBackToTheWatchOnce) {
    Open();
    WatchNode();
    Settle();
    ASSERT_EQ(seen.size(), 1u);

    const std::string record = R"({"UserName": "Boss", "UserId": "u1"})";
    ASSERT_TRUE(db->Put(kNode, record));
    Settle();
    const TestRequest put = peer.Requests().back();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, std::string(kNodeRoute) + "?auth=" + kEscapedToken);
    EXPECT_EQ(put.body, record);
    EXPECT_EQ(put.headers.at("content-type"), "application/json");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], Value(record));

    // The next read brings the same value back in the server's own spelling: not a change.
    now += 5s;
    Settle();
    EXPECT_EQ(peer.Requests().back().method, "GET");
    EXPECT_EQ(seen.size(), 2u);

    // A write the server refuses is never delivered as if it had landed.
    peer.AnswerInstead(TestReply{401, "", {}});
    ASSERT_TRUE(db->Put(kNode, R"({"UserId":"u1","Gold":1})"));
    Settle();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(db->Peek(kNode), Value(R"({"UserId":"u1","UserName":"Boss"})"));

    const size_t sent = NodeRequests();
    EXPECT_FALSE(db->Put("users/../android", "{}"));
    EXPECT_FALSE(db->Put(kNode, "{not json"));
    Settle();
    EXPECT_EQ(NodeRequests(), sent);
}

TEST_F(RestDatabase, AWatchReadsEveryPeriodAndDeliversEachChangeOnce) {
    Open();
    WatchNode();
    Settle();
    ASSERT_EQ(seen, std::vector<Value>{Value()});

    peer.Set(R"({"UserId":"u1"})");
    now += 4900ms;
    Settle();
    EXPECT_EQ(NodeRequests(), 1u) << "not read again before the period ends";
    now += 100ms;
    Settle();
    EXPECT_EQ(NodeRequests(), 2u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], Value(R"({"UserId":"u1"})"));
    now += 5s;
    Settle();
    EXPECT_EQ(seen.size(), 2u) << "an unchanged value is not delivered again";

    // A failed read in between keeps what was known; the next good one carries on.
    peer.AnswerInstead(TestReply{500, "", {}});
    now += 5s;
    Settle();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(db->Peek(kNode), Value(R"({"UserId":"u1"})"));
    peer.AnswerInstead(std::nullopt);
    peer.Set("null");
    now += 5s;
    Settle();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], Value());
}

TEST_F(RestDatabase, HeldValuesWaitAndAReadOlderThanAWriteIsDropped) {
    Open();
    WatchNode();
    db->Hold();
    Settle();
    EXPECT_TRUE(seen.empty());
    db->Release();
    db->Poll();
    ASSERT_EQ(seen.size(), 1u);

    // The server answers this read late, with the value it had before the write below.
    peer.AnswerInstead(TestReply{200, R"({"UserId":"u1","Gold":1})", {}, 0.3});
    now += 5s;
    db->Poll();
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (NodeRequests() < 2 && std::chrono::steady_clock::now() < until) {
        http.Poll();
        std::this_thread::sleep_for(2ms);
    }
    peer.AnswerInstead(std::nullopt);
    ASSERT_TRUE(db->Put(kNode, R"({"UserId":"u1","Gold":2})"));
    Settle();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], Value(R"({"UserId":"u1","Gold":2})"));
    EXPECT_EQ(db->Peek(kNode), Value(R"({"UserId":"u1","Gold":2})"));
}

TEST_F(RestDatabase, ConnectedOnlyOnceTheServerAnswers) {
    struct Case {
        const char* name;
        bool reachable;
    };
    for (const Case& c : {Case{"reachable", true}, Case{"refused", false}}) {
        SCOPED_TRACE(c.name);
        connected.clear();
        Open(c.reachable ? std::string() : "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/db");
        WatchConnection();
        Settle();
        EXPECT_EQ(connected, std::vector<bool>{c.reachable});
        // Connected, the check is not asked again; not connected, it is, once a period.
        now += 5s;
        Settle();
        EXPECT_EQ(connected, std::vector<bool>{c.reachable});
    }
    EXPECT_EQ(server.RequestCount("/db/.info/connected.json?auth=" + kEscapedToken), 1);
}

TEST(RestDatabaseAddress, KeepsTheAddressQueryAndAddsTheEscapedTokenOnlyWhenThereIsOne) {
    struct Case {
        std::string url;
        std::string token;
        std::string address;
    };
    const std::vector<Case> cases = {
        {"https://db.example.com", "t", "https://db.example.com/users/u1/android.json?auth=t"},
        {"https://db.example.com/base//", "a/b", "https://db.example.com/base/users/u1/android.json?auth=a%2Fb"},
        {"http://127.0.0.1:9000/?ns=idle", "t", "http://127.0.0.1:9000/users/u1/android.json?ns=idle&auth=t"},
        {"https://db.example.com/#top", "", "https://db.example.com/users/u1/android.json"},
    };
    engine::ScriptedHttp http;
    for (const Case& c : cases) {
        engine::HostedDatabaseSettings settings;
        settings.url = c.url;
        const engine::RestHostedDatabase db(http, settings, [&c] { return c.token; });
        EXPECT_EQ(db.AddressOf(kNode), c.address) << c.url;
    }
}

}  // namespace engine_test
