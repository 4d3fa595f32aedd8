/*
 * Checks the reader of the exploration table from two sides: the shipped file must yield the
 * authored values, converted to the units the game uses, and damaged copies of it must be refused
 * with a message that names the source and the field. The damaged tables are made by changing the
 * shipped JSON in memory and passing its text to Parse, so a refusal comes from the one change
 * made. The shipped file therefore has to be valid for the refusal tests to mean anything.
 */
#include "scenes/exploration_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace scenes_test {
namespace {

using scenes::ExplorationData;
using Json = nlohmann::json;

// Returns a fresh, editable copy of the shipped table on each call. If the file cannot be opened
// the text is empty and the parse throws, which fails the calling test.
Json Shipped() {
    std::ifstream in(ExplorationData::DefaultFile());
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

TEST(ExplorationData, ShippedTableHoldsTheAuthoredMissionsAndRewards) {
    const engine::Result<ExplorationData> read = ExplorationData::Read(ExplorationData::DefaultFile());
    // Checked before the dereference below, so an unreadable table ends the test with the reader's
    // own message.
    ASSERT_TRUE(read) << read.message();
    const ExplorationData& d = *read;
    // Mission lengths and multiplier durations come out in seconds, so 12 hours read as 43200,
    // while the time warps stay in days for the rare mission and in hours for the common ones.
    EXPECT_EQ(d.rareSeconds, 12.0f * 3600.0f);
    EXPECT_EQ(d.commonSeconds, (std::array<float, 3>{3600.0f, 4 * 3600.0f, 8 * 3600.0f}));
    EXPECT_EQ(d.timeBoost, 3600.0f);
    EXPECT_EQ(d.rareDiamonds, 10.0);
    EXPECT_EQ(d.rareMultiplier, 3.0);
    EXPECT_EQ(d.rareTimeWarpDays, 1);
    EXPECT_EQ(d.rareMultiplierSeconds, 6.0f * 3600.0f);
    EXPECT_EQ(d.commonDiamonds, (std::array<double, 3>{3, 5, 7}));
    EXPECT_EQ(d.commonMultiplier, (std::array<double, 3>{2, 2, 3}));
    EXPECT_EQ(d.commonTimeWarpHours, (std::array<int32_t, 3>{1, 2, 4}));
    EXPECT_EQ(d.commonMultiplierSeconds, (std::array<float, 3>{3600.0f, 7200.0f, 4 * 3600.0f}));
    EXPECT_FALSE(d.intro.empty());
    for (const std::string& text : d.tutorial) EXPECT_FALSE(text.empty());
}

// Most numeric rows sit one step outside a limit, such as 20 against 19 or 24 against 23, so a
// limit moved by one is noticed. The fractional rows show that whole numbers are required even
// inside the range.
TEST(ExplorationData, RefusesValuesTheRewardRollCannotHonour) {
    struct Case {
        const char* pointer;  // JSON pointer of the field changed
        Json value;
        const char* message;  // the end of the refusal
    };
    const Case cases[] = {
        {"/rare/diamondsFrom", 20, "field \"rare.diamondsFrom\" must be 0 to 19"},
        {"/commons/0/diamondsFrom", 10, "field \"commons[0].diamondsFrom\" must be 0 to 9"},
        {"/commons/1/diamondsFrom", 10, "field \"commons[1].diamondsFrom\" must be 0 to 9"},
        {"/commons/2/diamondsFrom", 11, "field \"commons[2].diamondsFrom\" must be 0 to 10"},
        {"/rare/multiplier", 2.5, "field \"rare.multiplier\" must be a whole number"},
        {"/commons/2/multiplier", 101, "field \"commons[2].multiplier\" must be 0 to 100"},
        {"/rare/timeWarpDays", 31, "field \"rare.timeWarpDays\" must be 0 to 30"},
        {"/commons/1/timeWarpHours", 73, "field \"commons[1].timeWarpHours\" must be 0 to 72"},
        {"/commons/0/timeWarpHours", -1, "field \"commons[0].timeWarpHours\" must be 0 to 72"},
        {"/rare/multiplierHours", 24, "field \"rare.multiplierHours\" must be 1 to 23"},
        {"/commons/0/multiplierHours", 0, "field \"commons[0].multiplierHours\" must be 1 to 23"},
        {"/commons/0/multiplierHours", 1.5, "field \"commons[0].multiplierHours\" must be a whole number"},
        {"/rare/hours", 0, "field \"rare.hours\""},
        {"/timeBoostSeconds", 0, "field \"timeBoostSeconds\""},
        {"/texts/intro", "", "field \"texts.intro\""},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, so one bad value never hides behind the previous one.
        Json table = Shipped();
        // The pointer addresses an existing field, with list positions as numbers:
        // /commons/2/multiplier is the third common mission's.
        table[Json::json_pointer(c.pointer)] = c.value;
        const engine::Result<ExplorationData> read = ExplorationData::Parse(table.dump(), "explorations.json");
        ASSERT_FALSE(read) << c.pointer;
        // Searched as a part of the message, so rows that give only a field name leave the rest of
        // the wording open.
        EXPECT_NE(read.message().find(c.message), std::string::npos) << c.pointer << ": " << read.message();
        // A search limited to position 0 tests that the message starts with the name handed to
        // Parse.
        EXPECT_EQ(read.message().rfind("explorations.json", 0), 0u) << read.message();
    }
}

TEST(ExplorationData, RefusesAnotherCountOfCommonsOrTutorialTexts) {
    Json four = Shipped();
    // The fourth mission is a copy of a valid one, so only the count can be the reason for the
    // refusal.
    four["commons"].push_back(four["commons"][0]);
    EXPECT_FALSE(ExplorationData::Parse(four.dump(), "explorations.json"));
    Json two = Shipped();
    // Removes the first text by position and leaves the others intact, one short of the required
    // count.
    two["texts"]["tutorial"].erase(0);
    EXPECT_FALSE(ExplorationData::Parse(two.dump(), "explorations.json"));
    Json missing = Shipped();
    missing.erase("rare");
    const auto read = ExplorationData::Parse(missing.dump(), "explorations.json");
    ASSERT_FALSE(read);
    EXPECT_NE(read.message().find("\"rare\" is missing"), std::string::npos) << read.message();
}

}  // namespace
}  // namespace scenes_test
