/*
 * Tests the generator catalogue from two sides: the MainScene data read from disk through Load,
 * and small JSON texts built here and handed to Parse. A result is asserted with ok() before its
 * contents are read, because a failed one holds only a message. The rejected texts share one
 * parameterised test, whose rows carry the exact message expected. Those texts and the accepted
 * ones are put together from the same fragments, kFields and kColors, so a change to either
 * fragment reaches many rows at once.
 */
#include "game/economy/generator_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game_test {
using namespace game;
namespace {

// Built on the source directory rather than the working directory, so the data under test is the
// source tree's own file, wherever the test is started.
const std::filesystem::path kMainScene = std::filesystem::path(IDLE_SOURCE_DIR) / "data/generators/MainScene.json";

TEST(GeneratorCatalogue, MainSceneListsTheTenCodesInScreenOrder) {
    auto catalogue = GeneratorCatalogue::Load(kMainScene);
    // The assertion ends the test here on a failed load, before the arrow operator below touches a
    // result without a catalogue, and prints the loader's own message.
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    EXPECT_EQ(catalogue->world(), "MainScene");
    std::vector<std::string> codes;
    for (const auto& g : catalogue->generators()) codes.push_back(g.code);
    // Comparing whole vectors checks spelling, order and count together: a card that is added,
    // dropped or moved fails here.
    EXPECT_EQ(codes, (std::vector<std::string>{"Miner", "ETH", "DodgeCoin", "BTCCash", "LiteCoin", "Ripple", "NEO", "SmartContracts",
                                               "BlockChain", "ICO"}));
}

// The first minutes should feel like the genre: a quick first card, a second card within a
// minute, cycles from about a second to about an hour, prices five- to twentyfold per card.
TEST(GeneratorCatalogue, MainSceneIsTunedForAQuickStart) {
    auto catalogue = GeneratorCatalogue::Load(kMainScene);
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    const auto& g = catalogue->generators();
    // An assertion, not an expectation: g[0], g[1] and g.back() below are read without a further
    // size check.
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[0].level, 1);
    EXPECT_TRUE(g[0].unlocked);
    EXPECT_LE(g[0].cycleSeconds, 2.0f);
    // Starts at 1 because the checks compare a card with the one before it. The first card is the
    // exception, open at level 1, while the others start locked at level 0.
    for (size_t i = 1; i < g.size(); ++i) {
        EXPECT_EQ(g[i].level, 0) << g[i].code;
        EXPECT_FALSE(g[i].unlocked) << g[i].code;
        EXPECT_GT(g[i].cycleSeconds, g[i - 1].cycleSeconds) << g[i].code;
        // The ratio of neighbouring prices. A card at 4 followed by one at 60 gives 15 and passes;
        // followed by one at 100 it gives 25 and fails. Both limits are inclusive.
        const double step = g[i].basePrice / g[i - 1].basePrice;
        EXPECT_GE(step, 5.0) << g[i].code;
        EXPECT_LE(step, 20.0) << g[i].code;
    }
    // The last and therefore longest cycle may lie between 1800 s and 129600 s, half an hour to 36
    // hours.
    EXPECT_GE(g.back().cycleSeconds, 0.5f * 3600.0f);
    EXPECT_LE(g.back().cycleSeconds, 36.0f * 3600.0f);

    // Tapping the first card each cycle and buying a few of its levels affords the second
    // card's unlock within a minute.
    const auto& first = g[0];
    // A small simulation with no game objects: the balance starts empty and the level is the one
    // the data gives the first card.
    double cash = 0.0, seconds = 0.0;
    int level = first.level;
    // The limit of 600 s ends the loop when the data makes the second card unreachable, so bad
    // tuning shows up as a failed check below and not as a hanging test.
    while (cash < g[1].basePrice && seconds < 600.0) {
        // The extra 0.1 s is the restart delay between two cycles, the same one that makes a
        // managed 3-s cycle pay every 3.1 s in the cycle tests.
        seconds += static_cast<double>(first.cycleSeconds) + 0.1;
        cash += first.baseProfit * level;
        // The price of the next level grows by the rate per level held: base 4 and rate 0.07 at
        // level 1 give 4.28.
        const double price = first.basePrice * std::pow(1.0 + first.growthRate, level);
        // At most one level is bought per cycle, and none from level 8 on, so that the cash then
        // builds up for the unlock. A purchase lowers the balance the loop condition looks at, so
        // it delays the unlock first and speeds it up later.
        if (level < 8 && cash >= price) {
            cash -= price;
            ++level;
        }
    }
    EXPECT_LE(seconds, 60.0);
}

// One rejected input. The name becomes part of the test's name, so it must be unique and made of
// letters and digits; the error is the complete message, not a part of it.
struct BrokenCase {
    const char* name;
    std::string json;
    std::string error;
};

// Wraps the members of one generator into a catalogue that is otherwise valid. The caller passes
// them without the braces and without a comma at the end, or the text would fail as JSON before
// the field under test is looked at.
std::string OneGenerator(const std::string& fields) { return R"({"world": "W", "generators": [{)" + fields + "}]}"; }

// A complete colour set with no trailing comma, so it goes last in a generator.
const std::string kColors =
    R"("colors": {"available": "#F2C230", "idle": "#96652C", "running": "#F0A246", "ready": "#3DBE5A", "disabled": "#808080"})";
// Ends in a comma, so another member must follow. The code must stay first: the tests below rename
// a card with replace(9, 5, ...), which counts on the five letters of Miner starting at offset 9.
const std::string kFields = R"("code": "Miner", "name": "Shoeshine Stand", "icon": "x", "level": 1, "unlocked": true, )"
                            R"("baseProfit": 1, "growthRate": 0.07, "basePrice": 4, "cycleSeconds": 1, )";

// Adds nothing to the base class; it only ties the suite to its row type.
class BrokenCatalogue : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCatalogue, NamesTheFileAndTheField) {
    // The second argument is the name the messages are expected to begin with; the JSON itself
    // comes from the row.
    auto catalogue = GeneratorCatalogue::Parse(GetParam().json, "generators/W.json");
    ASSERT_FALSE(catalogue.ok());
    EXPECT_EQ(catalogue.message(), GetParam().error);
}

// Rows that break two rules also fix which one is reported. NoWorld has an empty list too, but the
// missing world is named; a cycle of 0 gets its own message instead of the range. 1e-300 is above
// 0 as a double and becomes 0 as a float, while 1e300 becomes infinite. In TwiceTheSameObject the
// first card's object is its code, Miner, so only the second card's explicit object collides. In
// TwiceTheSameCode the objects collide as well, yet the code is the field named.
INSTANTIATE_TEST_SUITE_P(
    GeneratorCatalogue, BrokenCatalogue,
    ::testing::Values(
        BrokenCase{"NotJson", "{", "generators/W.json: not valid JSON"},
        BrokenCase{"NoWorld", R"({"generators": []})", R"(generators/W.json: field "world" is missing)"},
        BrokenCase{"EmptyList", R"({"world": "W", "generators": []})",
                   R"(generators/W.json: field "generators" must have 1 to 10 rows, has 0)"},
        BrokenCase{
            "MissingPrice",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "baseProfit": 1, "growthRate": 0.07, "cycleSeconds": 1, )" +
                kColors),
            R"(generators/W.json: field "generators[0].basePrice" is missing)"},
        BrokenCase{
            "ZeroCycle",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "baseProfit": 1, "growthRate": 0.07, "basePrice": 4, "cycleSeconds": 0, )" +
                kColors),
            R"(generators/W.json: field "generators[0].cycleSeconds" must be above 0)"},
        // Checked as the card holds them: a float cycle that counts down, amounts clear of overflow.
        BrokenCase{
            "CycleThatIsZeroAsAFloat",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "baseProfit": 1, "growthRate": 0.07, "basePrice": 4, "cycleSeconds": 1e-300, )" +
                kColors),
            R"(generators/W.json: field "generators[0].cycleSeconds" must be 0.01 to 2592000 seconds (30 days))"},
        BrokenCase{
            "CycleBelowAHundredth",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "baseProfit": 1, "growthRate": 0.07, "basePrice": 4, "cycleSeconds": 0.005, )" +
                kColors),
            R"(generators/W.json: field "generators[0].cycleSeconds" must be 0.01 to 2592000 seconds (30 days))"},
        BrokenCase{
            "CycleThatIsInfiniteAsAFloat",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "baseProfit": 1, "growthRate": 0.07, "basePrice": 4, "cycleSeconds": 1e300, )" +
                kColors),
            R"(generators/W.json: field "generators[0].cycleSeconds" must be 0.01 to 2592000 seconds (30 days))"},
        BrokenCase{
            "CycleOverThirtyDays",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "baseProfit": 1, "growthRate": 0.07, "basePrice": 4, "cycleSeconds": 2592001, )" +
                kColors),
            R"(generators/W.json: field "generators[0].cycleSeconds" must be 0.01 to 2592000 seconds (30 days))"},
        BrokenCase{
            "ProfitAt1e300",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "baseProfit": 1e300, "growthRate": 0.07, "basePrice": 4, "cycleSeconds": 1, )" +
                kColors),
            R"(generators/W.json: field "generators[0].baseProfit" must be below 1e300)"},
        BrokenCase{
            "PriceAt1e308",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "baseProfit": 1, "growthRate": 0.07, "basePrice": 1e308, "cycleSeconds": 1, )" +
                kColors),
            R"(generators/W.json: field "generators[0].basePrice" must be below 1e300)"},
        BrokenCase{
            "TextLevel",
            OneGenerator(
                R"("code": "Miner", "name": "A", "icon": "x", "level": "1", "unlocked": true, "baseProfit": 1, "growthRate": 0.07, "basePrice": 4, "cycleSeconds": 1, )" +
                kColors),
            R"(generators/W.json: field "generators[0].level" must be a whole number)"},
        BrokenCase{
            "BadColour",
            OneGenerator(
                kFields +
                R"("colors": {"available": "gold", "idle": "#96652C", "running": "#F0A246", "ready": "#3DBE5A", "disabled": "#808080"})"),
            R"(generators/W.json: field "generators[0].colors.available" must be a colour "#RRGGBB" or "#RRGGBBAA")"},
        BrokenCase{
            "MissingColour",
            OneGenerator(kFields + R"("colors": {"available": "#F2C230", "idle": "#96652C", "running": "#F0A246", "ready": "#3DBE5A"})"),
            R"(generators/W.json: field "generators[0].colors.disabled" is missing)"},
        BrokenCase{"ObjectWithAPath", OneGenerator(R"("object": "LandScape/Miner", )" + kFields + kColors),
                   R"(generators/W.json: field "generators[0].object" must be a name without "/")"},
        BrokenCase{"EmptyObject", OneGenerator(R"("object": "", )" + kFields + kColors),
                   R"(generators/W.json: field "generators[0].object" must not be empty)"},
        // Two cards under one object name would leave the second out of every path lookup.
        BrokenCase{"TwiceTheSameObject",
                   R"({"world": "W", "generators": [{)" + kFields + kColors + R"(}, {"object": "Miner", )" +
                       std::string(kFields).replace(9, 5, "Other") + kColors + "}]}",
                   R"(generators/W.json: field "generators[1].object" must not repeat "Miner")"},
        BrokenCase{"TwiceTheSameCode", R"({"world": "W", "generators": [{)" + kFields + kColors + "}, {" + kFields + kColors + "}]}",
                   R"(generators/W.json: field "generators[1].code" must not repeat "Miner")"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GeneratorCatalogue, ACardsObjectIsItsCodeUnlessNamed) {
    // The first card leaves the object out. The second is the same text with its code changed to
    // ETH_W and an object put in front, so code and object differ on purpose.
    const auto catalogue = GeneratorCatalogue::Parse(R"({"world": "W", "generators": [{)" + kFields + kColors + R"(}, {"object": "ETH", )" +
                                                         std::string(kFields).replace(9, 5, "ETH_W") + kColors + "}]}",
                                                     "generators/W.json");
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    EXPECT_EQ(catalogue->generators()[0].object, "Miner");
    EXPECT_EQ(catalogue->generators()[1].code, "ETH_W");
    EXPECT_EQ(catalogue->generators()[1].object, "ETH");
}

TEST(GeneratorCatalogue, TheEdgesOfTheRangesAreAccepted) {
    // The two rows cross the extremes: shortest cycle with largest profit and smallest price, then
    // the reverse. The cycle limits themselves are allowed, whereas 9.9e299 stays just under the
    // amount limit of 1e300, which is refused.
    for (const char* fields : {R"("cycleSeconds": 0.01, "baseProfit": 9.9e299, "basePrice": 1e-300, )",
                               R"("cycleSeconds": 2592000, "baseProfit": 1e-300, "basePrice": 9.9e299, )"}) {
        const auto catalogue = GeneratorCatalogue::Parse(
            OneGenerator(R"("code": "Miner", "name": "A", "icon": "x", "level": 1, "unlocked": true, "growthRate": 0.07, )" +
                         std::string(fields) + kColors),
            "generators/W.json");
        ASSERT_TRUE(catalogue.ok()) << catalogue.message();
        // Compared with 0.01f because the nearest float to 0.01 lies slightly below the double
        // 0.01; against the double, the first row would fail.
        EXPECT_GE(catalogue->generators()[0].cycleSeconds, 0.01f);
    }
}

TEST(GeneratorCatalogue, AMissingFileIsAnErrorNamingIt) {
    auto catalogue = GeneratorCatalogue::Load("/nonexistent/generators/Nowhere.json");
    ASSERT_FALSE(catalogue.ok());
    // Only the file name is required, which leaves the rest of the wording free.
    EXPECT_NE(catalogue.message().find("Nowhere.json"), std::string::npos);
}

}  // namespace
}  // namespace game_test
