/*
 * Checks that parsing keeps object members in the order of the text and turns malformed input into
 * an error result.
 */
#include <gtest/gtest.h>

#include "engine/net/json.h"

namespace engine_test {

TEST(Json, ParsesAndKeepsTheOrderOfMembers) {
    const auto doc = engine::ParseJson(R"({"zeta":1,"alpha":[true,2.5],"mid":"x"})", "deals");
    ASSERT_TRUE(doc.ok()) << doc.message();
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc->items()) keys.push_back(key);
    // Sorted keys would put alpha first, so this order can only come from the text.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(doc.value()["alpha"][1].get<double>(), 2.5);
    EXPECT_EQ(doc->dump(), R"({"zeta":1,"alpha":[true,2.5],"mid":"x"})");
}

TEST(Json, AMalformedDocumentIsAnErrorNamingIt) {
    for (const char* text : {"", "{", R"({"a":})", "[1,2", "nul"}) {
        SCOPED_TRACE(text);
        const auto doc = engine::ParseJson(text, "event schedule");
        ASSERT_FALSE(doc.ok());
        // rfind from position 0 matches only a prefix, so the message must begin with the
        // document's name.
        EXPECT_EQ(doc.message().rfind("event schedule: ", 0), 0u) << doc.message();
    }
}

}  // namespace engine_test
