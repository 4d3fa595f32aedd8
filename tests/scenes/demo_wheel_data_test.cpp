/*
 * Checks the wheel table at two points: the shipped file must parse into usable weights, and a
 * damaged table must be refused with a message that names the faulty field. Both tests go through
 * DemoWheelData::Parse, the first with text read from disk, the second with JSON built in memory.
 * No scene or harness is needed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/data_folder.h"
#include "scenes/demo_wheel.h"

namespace scenes_test {
namespace {

using scenes::DemoWheelData;

TEST(DemoWheelData, TheShippedWheelHasEightSegmentsWithWeightsOfAtLeastZero) {
    const auto text = scenes::ReadTableText(DemoWheelData::DefaultFile());
    ASSERT_TRUE(text.ok()) << text.message();
    const auto data = DemoWheelData::Parse(text.value(), "demo_wheel.json");
    ASSERT_TRUE(data.ok()) << data.message();
    ASSERT_EQ(data->weights.size(), 8u);
    float sum = 0.0f;
    for (float w : data->weights) {
        EXPECT_GE(w, 0.0f);
        sum += w;
    }
    // Single weights may be zero, but if all were, no segment could be drawn in proportion to its
    // weight.
    EXPECT_GT(sum, 0.0f);
}

TEST(DemoWheelData, ABrokenTableNamesTheField) {
    nlohmann::json wheel = {{"segments", nlohmann::json::array()}};
    for (int i = 0; i < 8; ++i) wheel["segments"].push_back({{"label", "s"}, {"weight", 1}});
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"seven segments", [](nlohmann::json& j) { j["segments"].erase(7); }, "field \"segments\" must have"},
        {"negative weight", [](nlohmann::json& j) { j["segments"][3]["weight"] = -1; }, "field \"segments[3].weight\" must be"},
        {"no label", [](nlohmann::json& j) { j["segments"][0].erase("label"); }, "field \"segments[0].label\" is missing"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so faults do not add up.
        nlohmann::json broken = wheel;
        c.spoil(broken);
        const auto result = DemoWheelData::Parse(broken.dump(), "demo_wheel.json");
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_NE(result.message().find(c.expected), std::string::npos) << c.name << ": " << result.message();
    }
    // The unspoilt table must pass; otherwise the refusals above could have a cause other than the
    // spoiled field.
    EXPECT_TRUE(DemoWheelData::Parse(wheel.dump(), "ok").ok());
}

}  // namespace
}  // namespace scenes_test
