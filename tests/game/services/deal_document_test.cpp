/*
 * The parser of the weekend deal is checked here against the JSON file in the source tree's data
 * directory. The tests start from a fresh copy of that file, change single fields where they need
 * to, dump the result to text and hand it to game::DealDocument::Parse. The file must therefore be
 * valid itself, or the edited cases prove nothing. One test pins the file's content, one the
 * accepted spellings of numbers and flags, and one the exact refusal message for each faulty
 * field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/deal_document.h"

namespace game_test {

namespace {

// Reads the file anew on each call, so a caller may edit its copy freely. If the file cannot be
// opened the text stays empty and parse throws, which fails the test by an exception rather than
// by an assertion.
nlohmann::ordered_json Shipped() {
    std::ifstream in(std::string(IDLE_SOURCE_DIR) + "/data/deals/weekend_deal.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str());
}

// These values come from the data file, so a change there to the version, the days shown, the
// product or the order of the goods has to be made here too.
TEST(DealDocument, TheShippedDocumentRunsOnTheWeekendWithFourGoods) {
    const auto parsed = game::DealDocument::Parse(Shipped().dump());
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    EXPECT_EQ(parsed->version, "1");
    EXPECT_TRUE(parsed->Enabled("Saturday"));
    EXPECT_TRUE(parsed->Enabled("Sunday"));
    EXPECT_FALSE(parsed->Enabled("Monday"));
    // DayDeal gives a pointer that can be null, so the test must stop here before the next line
    // dereferences it.
    ASSERT_NE(parsed->DayDeal("Saturday"), nullptr);
    const game::DealDocument::Day& saturday = *parsed->DayDeal("Saturday");
    EXPECT_EQ(saturday.slots[0].name, "Cash");
    EXPECT_EQ(saturday.slots[3].name, "Time Warp");
    EXPECT_GT(saturday.time, 0.0f);
    EXPECT_EQ(saturday.iapId, "idleempire.weekenddeal.medium");
}

// Values may arrive as JSON numbers or as texts, and Parse brings them to one form: the number 7
// becomes the version "7", and the flag text "True" becomes "true".
TEST(DealDocument, NumbersAndFlagsReadTheSameOnEveryDevice) {
    auto doc = Shipped();
    doc["Version_"] = 7;
    doc["DayToShow"]["Monday"] = "True";
    doc["Monday"]["digitalGoodsAmount1"] = "2.5";  // a text, read in the invariant culture
    doc["Monday"]["Time"] = "3600";
    const auto parsed = game::DealDocument::Parse(doc.dump());
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    EXPECT_EQ(parsed->version, "7");
    EXPECT_TRUE(parsed->Enabled("Monday"));
    EXPECT_EQ(parsed->dayToShow.at("Monday"), "true");
    // Field names count from 1 and slots from 0, so digitalGoodsAmount1 lands in slots[0].
    EXPECT_EQ(parsed->DayDeal("Monday")->slots[0].amount, 2.5);
    EXPECT_EQ(parsed->DayDeal("Monday")->time, 3600.0f);
}

TEST(DealDocument, AFaultyDocumentIsRefusedNamingTheField) {
    using Json = nlohmann::ordered_json;
    struct Case {
        const char* name;
        // Puts a single fault into a fresh copy, so the message can only come from that field.
        std::function<void(Json&)> change;
        std::string message;
    };
    // Several rows sit on a limit: 65 letters are one past the longest version, and a time of 0 is
    // refused although an amount of 0 is allowed. The text "1e999" is too large for a double and
    // is refused as not a number. Monday shows no deal in the file, yet its missing amount is
    // still an error.
    const Case cases[] = {
        {"no version", [](Json& d) { d.erase("Version_"); }, "field \"Version_\" is missing"},
        {"version climbs out", [](Json& d) { d["Version_"] = ".."; },
         "field \"Version_\" must be 1 to 64 letters, digits, '.', '_' or '-'"},
        {"version with a slash", [](Json& d) { d["Version_"] = "1/../x"; },
         "field \"Version_\" must be 1 to 64 letters, digits, '.', '_' or '-'"},
        {"version too long", [](Json& d) { d["Version_"] = std::string(65, 'v'); },
         "field \"Version_\" must be 1 to 64 letters, digits, '.', '_' or '-'"},
        {"version a list", [](Json& d) { d["Version_"] = Json::array(); }, "field \"Version_\" must be a text or a number"},
        {"no day flags", [](Json& d) { d.erase("DayToShow"); }, "field \"DayToShow\" is missing"},
        {"day flag a number", [](Json& d) { d["DayToShow"]["Monday"] = 1; }, "field \"DayToShow.Monday\" must be true, false or a text"},
        {"enabled day missing", [](Json& d) { d.erase("Saturday"); }, "field \"Saturday\" is missing for a day that shows a deal"},
        {"amount negative", [](Json& d) { d["Sunday"]["digitalGoodsAmount2"] = -1; },
         "field \"Sunday.digitalGoodsAmount2\" must be a finite number, 0 or more"},
        {"amount not finite", [](Json& d) { d["Sunday"]["digitalGoodsAmount1"] = "1e999"; },
         "field \"Sunday.digitalGoodsAmount1\" must be a number"},
        {"amount a word", [](Json& d) { d["Sunday"]["digitalGoodsAmount3"] = "lots"; },
         "field \"Sunday.digitalGoodsAmount3\" must be a number"},
        {"amount missing", [](Json& d) { d["Monday"].erase("digitalGoodsAmount4"); }, "field \"Monday.digitalGoodsAmount4\" is missing"},
        {"time zero", [](Json& d) { d["Saturday"]["Time"] = 0; }, "field \"Saturday.Time\" must be a finite number above 0"},
        {"name a number", [](Json& d) { d["Saturday"]["digitalGood1"] = 5; }, "field \"Saturday.digitalGood1\" must be a text"},
        {"icon elsewhere", [](Json& d) { d["Saturday"]["digitalGood4_Icon"] = "ftp://x/y.png"; },
         "field \"Saturday.digitalGood4_Icon\" must be an http, https or file: address"},
        {"product a number", [](Json& d) { d["Saturday"]["Iap_id"] = 3; }, "field \"Saturday.Iap_id\" must be a text"},
    };
    for (const Case& c : cases) {
        Json doc = Shipped();
        c.change(doc);
        const auto parsed = game::DealDocument::Parse(doc.dump());
        ASSERT_FALSE(parsed.ok()) << c.name;
        EXPECT_EQ(parsed.message(), "weekend deal: " + c.message) << c.name;
    }
    // Text that is cut off has no field to name, so "(document)" stands in its place. Parse
    // reports this as a refusal and lets no exception out.
    EXPECT_EQ(game::DealDocument::Parse("{\"Version_\"").message(), "weekend deal: field \"(document)\" is not JSON");
}

}  // namespace

}  // namespace game_test
