/*
 * Checks how the address device:time is answered from a clock the test supplies instead of from a
 * network. The fixture runs the same tests against the scripted and the real client: it captures
 * the log, hands the client a clock that reads a field, and sends requests whose answers arrive at
 * the next poll. The remaining tests cover a scripted answer taking precedence over the clock, the
 * exact address match and the text format.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/device_time.h"
#include "engine/net/http_client.h"
#include "engine/net/json.h"
#include "engine/net/scripted_http.h"

namespace engine_test {
namespace {

using engine::HttpResult;

// Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
// that returns one.
engine::SystemTime At(const char* iso) {
    engine::SystemTime t;
    EXPECT_TRUE(engine::ParseIsoTime(iso, t)) << iso;
    return t;
}

struct Client {
    const char* name;
    std::function<std::unique_ptr<engine::IHttp>()> make;
};

// Both clients answer "device:time" alike, so script runs and the desktop game agree.
class DeviceTimeAnswer : public ::testing::TestWithParam<Client> {
protected:
    void SetUp() override {
        previous = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        http = GetParam().make();
        // The lambda reads the field at each call, so moving now forward moves the client's clock
        // without setting it again.
        http->SetDeviceClock([this] { return now; });
    }
    // The sink holds a pointer to this fixture, so the former one must be back before the fixture
    // is destroyed.
    void TearDown() override { engine::Log::SetSink(std::move(previous)); }

    std::optional<HttpResult> Ask(engine::HttpMethod method = engine::HttpMethod::Get) {
        engine::HttpRequest request;
        request.method = method;
        request.url = "device:time";
        std::optional<HttpResult> answer;
        http->Send(request, [&answer](const HttpResult& r) { answer = r; });
        EXPECT_FALSE(answer) << "answered inside Send";
        // The clock is read when the answer is made, at the poll.
        now += std::chrono::seconds(5);
        http->Poll();
        return answer;
    }

    std::unique_ptr<engine::IHttp> http;
    engine::SystemTime now = At("2027-01-05T10:00:00.250Z");
    std::vector<std::string> log;
    engine::Log::Sink previous;
};

TEST_P(DeviceTimeAnswer, AnswersAtThePollWithTheClocksUtcTimeAndSaysSoOnce) {
    const std::optional<HttpResult> first = Ask();
    ASSERT_TRUE(first && first->ok()) << (first ? first->message() : "no answer");
    EXPECT_EQ((*first)->status, 200);
    const auto body = engine::ParseJson((*first)->body, "answer");
    ASSERT_TRUE(body);
    // The clock started at 10:00:00.250 and Ask moved it five seconds between Send and Poll; a
    // time read inside Send would show 00.250.
    EXPECT_EQ((*body)["utc_datetime"], "2027-01-05T10:00:05.250+00:00");
    engine::SystemTime read;
    ASSERT_TRUE(engine::ParseIsoTime((*body)["utc_datetime"].get<std::string>(), read));
    EXPECT_EQ(read, At("2027-01-05T10:00:05.250Z"));

    ASSERT_TRUE(Ask());
    // Two requests have been answered by now, yet the notice stands in the log a single time.
    EXPECT_EQ(log, std::vector<std::string>{"time service: device:time answers from this computer's clock"});
}

TEST_P(DeviceTimeAnswer, RefusesAPostAndFailsWithoutAClock) {
    const std::optional<HttpResult> post = Ask(engine::HttpMethod::Post);
    ASSERT_TRUE(post);
    EXPECT_FALSE(post->ok());
    // An empty function takes the clock away again; the request must still get an answer, a
    // failure that names the address.
    http->SetDeviceClock({});
    const std::optional<HttpResult> unset = Ask();
    ASSERT_TRUE(unset);
    EXPECT_FALSE(unset->ok());
    EXPECT_NE(unset->message().find("device:time"), std::string::npos) << unset->message();
}

TEST_P(DeviceTimeAnswer, ACancelledRequestIsNeverAnswered) {
    bool answered = false;
    const engine::HttpRequestId id = http->Get("device:time", [&answered](const HttpResult&) { answered = true; });
    EXPECT_EQ(http->pendingCount(), 1u);
    http->Cancel(id);
    http->Poll();
    EXPECT_FALSE(answered);
    EXPECT_EQ(http->pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothClients, DeviceTimeAnswer,
                         ::testing::Values(Client{"scripted", [] { return std::make_unique<engine::ScriptedHttp>(); }},
                                           Client{"real", [] { return std::make_unique<engine::HttpClient>(); }}),
                         [](const ::testing::TestParamInfo<Client>& param) { return std::string(param.param.name); });

TEST(ScriptedDeviceTime, AScriptedAnswerTakesThePlaceOfTheClock) {
    engine::ScriptedHttp http;
    http.SetDeviceClock([] { return engine::SystemTime{}; });
    http.Answer("device:time", R"({"utc_datetime": "2021-03-15T10:00:00+00:00"})");
    std::optional<HttpResult> answer;
    http.Get("device:time", [&answer](const HttpResult& r) { answer = r; });
    http.Poll();
    ASSERT_TRUE(answer && answer->ok());
    EXPECT_EQ((*answer)->body, R"({"utc_datetime": "2021-03-15T10:00:00+00:00"})");
}

TEST(ScriptedDeviceTime, OnlyTheBareAddressIsTheDeviceClock) {
    EXPECT_TRUE(engine::DeviceTime::Is("device:time"));
    EXPECT_FALSE(engine::DeviceTime::Is("device:time?p=1"));
    EXPECT_FALSE(engine::DeviceTime::Is("device:timex"));
    // A whole second still gets its three decimals, .000.
    EXPECT_EQ(engine::DeviceTime::Text(At("2027-01-05T10:00:00Z")), "2027-01-05T10:00:00.000+00:00");
}

}  // namespace
}  // namespace engine_test
