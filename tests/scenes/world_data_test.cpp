/*
 * Checks the JSON tables that describe the game's worlds, from the parser up to a running scene.
 * One group of tests builds a small valid world in memory, damages one field per case and expects
 * an error naming the file and the field. A second group reads the shipped world and generator
 * tables and pins their values, codes and ordering. The last group starts the whole game in a
 * harness, with the log sink swapped for one that collects lines, so a table that was skipped
 * while scenes were registered shows up as text. Tests that swap the sink or the data folder put
 * the old one back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "game/common/scene_names.h"
#include "game/economy/generator_catalogue.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/manager_btn_script.h"
#include "game/worlds/business_manager_script_new.h"
#include "harness/harness.h"
#include "scenes/data_folder.h"
#include "scenes/register_scenes.h"
#include "scenes/world_data.h"

namespace scenes_test {

namespace {

using scenes::WorldData;
using Json = nlohmann::json;

// Returns the smallest world the tests treat as valid, without the optional bonuses or
// old-business blocks. Cases start from a fresh result and spoil one thing, so an error can be
// traced to that one change.
Json ValidWorld(const std::string& name = "Testland") {
    Json rows = Json::array();
    for (int i = 0; i < 100; ++i) {
        // Row i gets the threshold 10^(6+3i): row 0 is 1e6, row 1 is 1e9 and row 99 is 1e303,
        // which still fits in a double. The rows must rise strictly and there must be at least 100
        // of them, or the world would be refused before a case reaches its own fault.
        rows.push_back({{"above", std::stod("1e" + std::to_string(6 + 3 * i))}, {"divideBy", 1000.0}, {"unit", "U" + std::to_string(i)}});
    }
    return {
        {"worldName", name},  {"startingCash", 5}, {"startingDiamonds", 25}, {"startingSeasonEarnings", 0}, {"startingLifeTimeEarnings", 0},
        {"eventRoom", false}, {"unitTable", rows}};
}

Json OldBusiness() { return {{"title", "Resort"}, {"price", 1000}, {"seconds", 60}, {"running", false}}; }
// One job record, used for both the rare and the common kind. The labels list has three entries,
// and the case that removes one relies on three being the accepted number.
Json OldJob() {
    return {{"title", "Job"}, {"diamonds", 5}, {"timeWarpDays", 1}, {"multiplier", 2}, {"multiplierHours", 2}, {"labels", {"a", "b", "c"}}};
}
// Times are written in mixed units here: the rare wait and the multiplier in hours, the boost in
// seconds. The parsed struct holds seconds throughout.
Json OldExploration() { return {{"rareHours", 12}, {"timeBoostSeconds", 3600}, {"intro", "Go"}, {"rare", OldJob()}, {"common", OldJob()}}; }
Json OldBusinesses() { return {{"Resort", OldBusiness()}, {"OldSchool", OldBusiness()}}; }

TEST(WorldData, RaveridCarriesTheOldBusinessesOffered) {
    const auto world = WorldData::Read(scenes::DataFolder() / "worlds" / "Raverid.json");
    ASSERT_TRUE(world.ok()) << world.message();
    ASSERT_TRUE(world->oldBusinesses.has_value());
    // The binding goes by position, so this relies on Resort being stored before OldSchool,
    // whatever the order of the keys in the JSON.
    const auto& [resort, oldSchool] = world->oldBusinesses->businesses;
    EXPECT_EQ(resort.price, 1e6);
    EXPECT_EQ(resort.seconds, 600.0f);
    EXPECT_EQ(oldSchool.price, 1e8);
    EXPECT_EQ(oldSchool.seconds, 3600.0f);
    EXPECT_FALSE(resort.running);
    EXPECT_FALSE(oldSchool.running);
    ASSERT_TRUE(world->oldExploration.has_value());
    const scenes::OldExplorationData& ex = *world->oldExploration;
    // The parsed wait is in seconds, so 12 hours must come out as 43200.
    EXPECT_EQ(ex.rareSeconds, 12.0f * 3600.0f);
    EXPECT_EQ(ex.timeBoost, 3600.0f);
    // Again bound by position, rare first and common second. The two differ in diamonds, warp days
    // and multiplier, so a swap would fail the checks below.
    const auto& [rare, common] = ex.kinds;
    EXPECT_EQ(rare.diamonds, 15.0);
    EXPECT_EQ(common.diamonds, 5.0);
    EXPECT_EQ(rare.timeWarpDays, 2.0);
    EXPECT_EQ(common.timeWarpDays, 1.0);
    EXPECT_EQ(rare.multiplier, 3.0);
    EXPECT_EQ(common.multiplier, 2.0);
    // Four hours become 14400 seconds for the rare job, and two hours become 7200 for the common
    // one.
    EXPECT_EQ(rare.multiplierSeconds, 4.0f * 3600.0f);
    EXPECT_EQ(common.multiplierSeconds, 2.0f * 3600.0f);
    EXPECT_EQ(rare.labels.size(), 3u);
    EXPECT_EQ(common.labels.size(), 3u);
    // No other world has the old screen.
    for (const char* other : {"MainScene", "Las Vegas", "Chicago"}) {
        const auto w = WorldData::Read(scenes::DataFolder() / "worlds" / (std::string(other) + ".json"));
        ASSERT_TRUE(w.ok()) << w.message();
        // Both blocks are optional, and a world file without them must still parse, with the
        // fields left empty instead of filled with defaults.
        EXPECT_FALSE(w->oldBusinesses.has_value()) << other;
        EXPECT_FALSE(w->oldExploration.has_value()) << other;
    }
}

TEST(WorldData, TheShippedWorldPassesItsCheck) {
    const auto world = WorldData::Read(scenes::DataFolder() / "worlds" / "MainScene.json");
    ASSERT_TRUE(world.ok()) << world.message();
    EXPECT_EQ(world->worldName, "MainScene");
    // The size is asserted first, since the checks below index up to row 99. Looking at the first
    // and last rows catches a table that is shifted or cut at either end.
    ASSERT_EQ(world->millionsNumbers.size(), 100u);
    EXPECT_EQ(world->millionsNumbers[0], 999999.0);
    EXPECT_EQ(world->numberCounter[99], 1e303);
    EXPECT_EQ(world->moneyUnit[0], "Million");
    EXPECT_EQ(world->moneyUnit[99], "Centillion");
}

TEST(WorldData, AMissingOrMalformedFieldNamesTheFileAndTheField) {
    // One way to spoil a valid world: a label for failure output, an edit made in place on the
    // JSON, and a piece of the message the parser must give. Some pieces stop early, such as "must
    // be", and so leave the rest of the wording free.
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
        const char* expected;
    };
    // Each entry breaks a single rule. Removing row 99 leaves 99 rows, one short of the minimum,
    // and setting row 5's threshold to 1 puts it below row 4's 1e18. Nested faults must be
    // reported with their full path, index included, as in "unitTable[3].unit".
    const std::vector<Case> cases = {
        {"missing name", [](Json& j) { j.erase("worldName"); }, "field \"worldName\" is missing"},
        {"empty name", [](Json& j) { j["worldName"] = ""; }, "field \"worldName\" must not be empty"},
        {"cash as text", [](Json& j) { j["startingCash"] = "5"; }, "field \"startingCash\" must be a number"},
        {"missing diamonds", [](Json& j) { j.erase("startingDiamonds"); }, "field \"startingDiamonds\" is missing"},
        {"flag as number", [](Json& j) { j["eventRoom"] = 1; }, "field \"eventRoom\" must be true or false"},
        {"short table", [](Json& j) { j["unitTable"].erase(99); }, "field \"unitTable\" must have at least 100 rows, has 99"},
        {"table not a list", [](Json& j) { j["unitTable"] = Json::object(); }, "field \"unitTable\" must be a list of rows"},
        {"row without unit", [](Json& j) { j["unitTable"][3].erase("unit"); }, "field \"unitTable[3].unit\" is missing"},
        {"zero divisor", [](Json& j) { j["unitTable"][7]["divideBy"] = 0; }, "field \"unitTable[7].divideBy\" must be above 0"},
        {"descending", [](Json& j) { j["unitTable"][5]["above"] = 1; }, "field \"unitTable[5].above\" must be larger than the row before"},
        {"row not an object", [](Json& j) { j["unitTable"][0] = 3; }, "field \"unitTable[0]\" must be an object"},
        {"old business missing",
         [](Json& j) {
             // Only Resort is supplied: once the block is present both businesses are required,
             // though the block as a whole may be absent.
             j["oldBusinesses"] = {{"Resort", OldBusiness()}};
         },
         "field \"oldBusinesses.OldSchool\" is missing"},
        {"old price below 0",
         [](Json& j) {
             // The valid world has no such block, so it is added whole before one value inside it
             // is spoiled. Otherwise the parser would complain of the missing parts first.
             j["oldBusinesses"] = OldBusinesses();
             j["oldBusinesses"]["OldSchool"]["price"] = -1;
         },
         "field \"oldBusinesses.OldSchool.price\" must be"},
        {"old seconds as text",
         [](Json& j) {
             j["oldBusinesses"] = OldBusinesses();
             j["oldBusinesses"]["Resort"]["seconds"] = "600";
         },
         "field \"oldBusinesses.Resort.seconds\" must be a number"},
        {"old job without labels",
         [](Json& j) {
             j["oldExploration"] = OldExploration();
             j["oldExploration"]["common"].erase("labels");
         },
         "field \"oldExploration.common.labels\" is missing"},
        {"old job short of labels",
         [](Json& j) {
             j["oldExploration"] = OldExploration();
             // Takes the third label away, leaving two, so the list is present but too short. That
             // is a different error from the missing list in the case before.
             j["oldExploration"]["rare"]["labels"].erase(2);
         },
         "field \"oldExploration.rare.labels\" must have"},
        {"old job negative diamonds",
         [](Json& j) {
             j["oldExploration"] = OldExploration();
             j["oldExploration"]["rare"]["diamonds"] = -1;
         },
         "field \"oldExploration.rare.diamonds\" must be"},
        {"old title empty",
         [](Json& j) {
             j["oldBusinesses"] = OldBusinesses();
             j["oldBusinesses"]["Resort"]["title"] = "";
         },
         "field \"oldBusinesses.Resort.title\" must not be empty"},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps one case's damage out of the next.
        Json world = ValidWorld();
        c.spoil(world);
        // The world goes back to text so that the whole path from JSON text to checked data is
        // run. The second argument is the name the messages begin with.
        const auto result = WorldData::Parse(world.dump(), "worlds/Testland.json");
        ASSERT_FALSE(result.ok()) << c.name;
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with the file name.
        EXPECT_EQ(result.message().rfind("worlds/Testland.json: ", 0), 0u) << result.message();
        EXPECT_NE(result.message().find(c.expected), std::string::npos) << c.name << ": " << result.message();
    }
    // Text cut off in mid-object fails before any field can be looked at, so the message names the
    // file alone.
    const auto broken = WorldData::Parse("{\"worldName\": ", "worlds/Broken.json");
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.message(), "worlds/Broken.json: not valid JSON");
    // The control for the table above: the unspoiled world parses, so each failure comes from its
    // edit and not from the base.
    EXPECT_TRUE(WorldData::Parse(ValidWorld().dump(), "ok").ok());
}

// The home world's codes in card order; further worlds add their suffix, and the room gate
// counts Las Vegas's businesses by these.
const std::vector<std::string> kHomeCodes{"Miner",  "ETH", "DodgeCoin",      "BTCCash",    "LiteCoin",
                                          "Ripple", "NEO", "SmartContracts", "BlockChain", "ICO"};

// What a world beyond the home world should show: the scene name, which is also its file name
// without the extension, the ending of its card codes, and whether its event flag is set.
struct FurtherWorld {
    const char* scene;
    const char* suffix;
    bool eventRoom;
};
// The event worlds in the schedule's order; their codes end with "_" and the scene's name.
const FurtherWorld kFurtherWorlds[] = {{"Las Vegas", "_LasVegas", false},
                                       {"Chicago", "_Chicago", false},
                                       {"JapanEvent", "_JapanEvent", true},
                                       {"ItalyEvent", "_ItalyEvent", true},
                                       {"ElectionDebateEvent", "_ElectionDebateEvent", true},
                                       {"RussiaEvent", "_RussiaEvent", true},
                                       {"ChinatownEvent", "_ChinatownEvent", true},
                                       {"Raverid", "_Raverid", false}};

TEST(WorldData, FurtherWorldsNameTheirCardsAfterTheHomeCardsAndSuffixTheirCodes) {
    // The Empire's gate for Chicago counts Las Vegas's businesses by these codes.
    EXPECT_EQ(game::BusinessManagerScriptNew{}.nameGen, kHomeCodes);
    for (const FurtherWorld& w : kFurtherWorlds) {
        SCOPED_TRACE(w.scene);
        const auto world = WorldData::Read(scenes::DataFolder() / "worlds" / (std::string(w.scene) + ".json"));
        ASSERT_TRUE(world.ok()) << world.message();
        EXPECT_EQ(world->worldName, w.scene);
        EXPECT_EQ(world->eventRoom, w.eventRoom);
        EXPECT_GT(world->startingCash, 0.0);
        EXPECT_LE(world->startingCash, 10.0);
        const auto cards = game::GeneratorCatalogue::Load(scenes::DataFolder() / "generators" / (std::string(w.scene) + ".json"));
        ASSERT_TRUE(cards.ok()) << cards.message();
        // Must hold before the loop, which indexes the cards by the home list's length.
        ASSERT_EQ(cards->generators().size(), kHomeCodes.size());
        for (size_t i = 0; i < kHomeCodes.size(); ++i) {
            // The code carries the world's suffix while the object name stays that of the home
            // card: the second card in Chicago has the code "ETH_Chicago" and the object "ETH".
            // Shared object names let one scene path find the same card in each of these worlds.
            EXPECT_EQ(cards->generators()[i].code, kHomeCodes[i] + w.suffix);
            EXPECT_EQ(cards->generators()[i].object, kHomeCodes[i]);
        }
    }
}

TEST(WorldData, EventWorldsSellTheirCardsInOrderOfPriceAndProfit) {
    for (const FurtherWorld& w : kFurtherWorlds) {
        // Only worlds flagged as event rooms are held to this ordering; Las Vegas, Chicago and
        // Raverid are passed over.
        if (!w.eventRoom) continue;
        SCOPED_TRACE(w.scene);
        const auto cards = game::GeneratorCatalogue::Load(scenes::DataFolder() / "generators" / (std::string(w.scene) + ".json"));
        ASSERT_TRUE(cards.ok()) << cards.message();
        const auto& g = cards->generators();
        ASSERT_EQ(g.size(), 10u);
        // Only the first card is owned at the start; the others are bought in card order.
        EXPECT_EQ(g[0].level, 1);
        for (size_t i = 1; i < g.size(); ++i) {
            SCOPED_TRACE(g[i].code);
            EXPECT_EQ(g[i].level, 0);
            EXPECT_GT(g[i].basePrice, g[i - 1].basePrice);
            EXPECT_GT(g[i].baseProfit, g[i - 1].baseProfit);
            // Price and profit must rise strictly, but neighbouring cards may share a cycle time,
            // hence the looser comparison.
            EXPECT_GE(g[i].cycleSeconds, g[i - 1].cycleSeconds);
        }
        // A set drops duplicates, so its size equals the number of cards only if no two display
        // names match.
        std::set<std::string> names;
        for (const auto& card : g) names.insert(card.displayName);
        EXPECT_EQ(names.size(), g.size()) << "each business has a name of its own";
    }
}

TEST(WorldData, EachFurtherWorldPlaysWithItsTenCardsAndItsManagers) {
    std::vector<std::string> problems;
    // Collects warnings and errors from here on, including those logged while the scenes are
    // registered. The lambda holds a reference to the list, so the list has to outlive the time
    // this sink is installed.
    auto previous = engine::Log::SetSink([&problems](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info) problems.emplace_back(line);
    });
    {
        // The harness lives in an inner block so that it is torn down before the old sink returns,
        // and lines logged during its shutdown are collected too. One harness loads the worlds in
        // turn, so each is also tried after another has been running.
        harness::Harness h(RegisterAllScenes);
        for (const FurtherWorld& w : kFurtherWorlds) {
            SCOPED_TRACE(w.scene);
            h.Load(w.scene);
            const engine::SceneObject* row = h.Find("Generators/LandScape");
            ASSERT_NE(row, nullptr);
            size_t cards = 0;
            // Counts only the children that carry a generator script, so other objects in the row
            // don't affect the total.
            for (const auto& child : row->children()) cards += child->GetComponent<game::GeneratorScript>() ? 1 : 0;
            EXPECT_EQ(cards, 10u);
            // The event pack and the milestones find the third card by this path in every world.
            const engine::SceneObject* third = h.Find("Generators/LandScape/DodgeCoin");
            ASSERT_NE(third, nullptr);
            // Card numbers start at 0, so the third card has number 2.
            EXPECT_EQ(third->GetComponent<game::GeneratorScript>()->num_generator, 2);
            const auto* main = &h.Component<game::MainGeneratorScript>("Generators");
            ASSERT_EQ(main->genNames_Code.size(), 10u);
            EXPECT_EQ(main->genNames_Code[2], std::string("DodgeCoin") + w.suffix);
            EXPECT_NE(&h.Component<game::ManagerBtnScript>("Managers/HireManager"), nullptr);
            // The top bar shows the starting cash, which ties the world's table to what the player
            // sees.
            EXPECT_EQ(h.Text("CanvasLandscape/TopBar/Cash/Row/Value"), "$5");
        }
    }
    engine::Log::SetSink(previous);
    // Nothing of either world is left out for a missing or broken table.
    for (const std::string& line : problems) {
        // Other warnings are tolerated; only lines with one of these two phrases fail the test.
        // The check runs after the sink is restored, over the lines of all worlds together.
        EXPECT_EQ(line.find("left out"), std::string::npos) << line;
        EXPECT_EQ(line.find("does not exist"), std::string::npos) << line;
    }
}

// Points IDLE_DATA_DIR at a folder of its own for one test.
class DataDirOverride {
public:
    explicit DataDirOverride(const std::filesystem::path& folder) {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may no longer be good once the environment changes.
        if (const char* old = std::getenv("IDLE_DATA_DIR")) m_old = old;
        ::setenv("IDLE_DATA_DIR", folder.c_str(), 1);
    }
    ~DataDirOverride() {
        if (m_old.empty()) ::unsetenv("IDLE_DATA_DIR");
        else ::setenv("IDLE_DATA_DIR", m_old.c_str(), 1);
    }

private:
    // The value to put back. Empty means there is nothing to restore, and the destructor then
    // removes the variable.
    std::string m_old;
};

TEST(RegisterAllScenes, ReadsTheWorldsOfTheFolderInIdleDataDirAndLeavesBrokenOnesOut) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("idle-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "worlds");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete before anything reads it.
    std::ofstream(folder / "worlds" / "Testland.json") << ValidWorld().dump(2);
    Json broken = ValidWorld("Brokenland");
    broken["unitTable"][2].erase("divideBy");
    std::ofstream(folder / "worlds" / "Brokenland.json") << broken.dump(2);
    // A different file name with the same world name inside, which shows that duplicates are
    // judged by the worldName field and not by the file.
    std::ofstream(folder / "worlds" / "Again.json") << ValidWorld("Testland").dump(2);

    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("world left out") != std::string_view::npos) errors.emplace_back(line);
    });
    {
        // Must come before the harness, whose registration reads the folder. Destruction runs in
        // reverse, so the variable is restored only after the harness has gone.
        DataDirOverride over(folder);
        EXPECT_EQ(scenes::DataFolder(), folder);
        harness::Harness h(RegisterAllScenes);
        EXPECT_TRUE(h.engine().GetScenes().IsRegistered("Testland"));
        EXPECT_FALSE(h.engine().GetScenes().IsRegistered("Brokenland"));
        // The override replaces the usual folder and doesn't add to it, so the shipped home world
        // is not registered here.
        EXPECT_FALSE(h.engine().GetScenes().IsRegistered("MainScene"));
        h.Load("Testland");
        // ValidWorld starts with 5 in cash, so this amount can only be right if the scene was
        // built from the temporary file's data.
        EXPECT_EQ(h.Text("CanvasLandscape/TopBar/Cash/Row/Value"), "$5");
    }
    engine::Log::SetSink(previous);
    std::filesystem::remove_all(folder);

    // Asserted before indexing. Three files give two errors: one world has a broken row and one
    // repeats a name, while the remaining file loads.
    ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
    // Files are read in name order: "Again" first takes the name, "Testland" is the duplicate.
    EXPECT_NE(errors[0].find("Brokenland.json: field \"unitTable[2].divideBy\" is missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Testland.json: field \"worldName\" names the scene \"Testland\", which is already registered"),
              std::string::npos)
        << errors[1];
    // With the override gone the folder is the usual one again, so DataFolder follows the
    // environment at each call and doesn't keep its first answer.
    EXPECT_NE(scenes::DataFolder(), folder);
}

}  // namespace

namespace {

// A valid world plus a small bonus block, the base for the bonus cases. Its lists are as short as
// one entry, which the parser accepts.
Json WithBonuses() {
    Json world = ValidWorld();
    world["bonuses"] = {{"generators", {0, 1, 2, 3, 4}},
                        {"coin", {{"payouts", {100000, 200000}}, {"waits", {120}}, {"countdowns", {5}}, {"roll", 6}}},
                        {"bird", {{"waits", {180}}, {"countdowns", {10}}, {"flight", 8}}}};
    return world;
}

TEST(WorldData, BonusTablesAreCheckedWhenRead) {
    // The same scheme as the field cases above, with edits inside the bonus block. The limits
    // differ: a payout may be 0 but not negative, while waits and the roll must be above 0. The
    // 1.5 shows that a number of the right JSON type is still refused when it isn't whole.
    const struct {
        const char* name;
        std::function<void(Json&)> spoil;
        const char* expected;
    } cases[] = {
        {"no payouts", [](Json& j) { j["bonuses"]["coin"]["payouts"] = Json::array(); },
         "\"bonuses.coin.payouts\" must have at least 1 row"},
        {"negative payout", [](Json& j) { j["bonuses"]["coin"]["payouts"][1] = -1; }, "\"bonuses.coin.payouts[1]\" must be at least 0"},
        {"zero wait", [](Json& j) { j["bonuses"]["bird"]["waits"][0] = 0; }, "\"bonuses.bird.waits[0]\" must be above 0"},
        {"zero roll", [](Json& j) { j["bonuses"]["coin"]["roll"] = 0; }, "\"bonuses.coin.roll\" must be above 0"},
        {"no bird", [](Json& j) { j["bonuses"].erase("bird"); }, "\"bonuses.bird\" is missing"},
        {"half a card", [](Json& j) { j["bonuses"]["generators"][2] = 1.5; }, "\"bonuses.generators\" must list whole card numbers"},
    };
    for (const auto& c : cases) {
        Json world = WithBonuses();
        c.spoil(world);
        const auto result = WorldData::Parse(world.dump(), "worlds/Testland.json");
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_NE(result.message().find(c.expected), std::string::npos) << c.name << ": " << result.message();
    }
    const auto ok = WorldData::Parse(WithBonuses().dump(), "ok");
    ASSERT_TRUE(ok.ok()) << ok.message();
    // Bonuses are optional, so their presence is asserted before the payouts are read through
    // them.
    ASSERT_TRUE(ok->bonuses);
    EXPECT_EQ(ok->bonuses->coinPayouts, (std::vector<double>{100000, 200000}));
    EXPECT_FALSE(WorldData::Parse(ValidWorld().dump(), "ok")->bonuses) << "a world without bonuses has none";
}

TEST(WorldData, EveryShippedWorldHasBonusesWithinTheirAuthoredRanges) {
    for (const char* name : {"MainScene", "Las Vegas", "Chicago"}) {
        SCOPED_TRACE(name);
        const auto world = WorldData::Read(scenes::DataFolder() / "worlds" / (std::string(name) + ".json"));
        ASSERT_TRUE(world.ok()) << world.message();
        ASSERT_TRUE(world->bonuses);
        const scenes::BonusData& b = *world->bonuses;
        EXPECT_EQ(b.generators, (std::vector<int32_t>{0, 1, 2, 3, 4}));
        EXPECT_GE(b.coinPayouts.size(), 4u);
        EXPECT_LE(b.coinPayouts.size(), 6u);
        // Both ends of each range are allowed, and the offending value is printed on failure.
        for (float w : b.coinWaits) EXPECT_TRUE(w >= 120.0f && w <= 300.0f) << w;
        for (float w : b.coinCountdowns) EXPECT_TRUE(w >= 5.0f && w <= 20.0f) << w;
        for (float w : b.birdWaits) EXPECT_TRUE(w >= 180.0f && w <= 420.0f) << w;
        for (float w : b.birdCountdowns) EXPECT_TRUE(w >= 10.0f && w <= 30.0f) << w;
        EXPECT_EQ(b.coinRoll, 6.0f);
        EXPECT_EQ(b.birdFlight, 8.0f);
    }
    // The payout range from 100000 to 1000000 is checked for the home world alone; for the other
    // worlds only the number of payouts is.
    const auto home = WorldData::Read(scenes::DataFolder() / "worlds" / "MainScene.json");
    for (double payout : home->bonuses->coinPayouts) EXPECT_TRUE(payout >= 1e5 && payout <= 1e6) << payout;
}

}  // namespace

}  // namespace scenes_test
