// The milestone catalogue: reading the table file, choosing a list by scene and index, and the
// queries the trackers build their lists from.
#include "game/progression/milestone_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/economy/main_generator_script.h"
#include "game/progression/unlock_master_scripts.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

using F = MilestoneFamily;

// Reads the shipped table from the source tree, so the test does not depend on the working
// directory. A file that can't be opened raises no error here; the caller's check of the parse
// result has to catch it.
std::string AuthoredText() {
    std::ifstream in(std::filesystem::path(IDLE_SOURCE_DIR) / "data/milestones/catalogue.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsed once on first use and then shared by the worlds that take the default catalogue. It is
// const, so one test can't change the rows another one reads.
std::shared_ptr<const MilestoneCatalogue> Authored() {
    static const auto catalogue = [] {
        auto parsed = MilestoneCatalogue::Parse(AuthoredText(), "catalogue.json");
        EXPECT_TRUE(parsed.ok()) << parsed.message();
        // After a failed parse the expectation above reports the message and an empty catalogue is
        // handed out, so value() is not called on an error.
        return std::make_shared<const MilestoneCatalogue>(parsed ? parsed.value() : MilestoneCatalogue{});
    }();
    return catalogue;
}

// Every list holds one row naming its family (code) and list (level), so a selection shows which it took.
std::string TaggedJson(const std::string& replaceField = "", const std::string& replacement = "") {
    std::string json = "{";
    int familyIndex = 0;
    // The index follows the order of kFamilies and becomes the code of each row, so reordering the
    // families changes the numbers the selection test expects.
    for (F family : MilestoneCatalogue::kFamilies) {
        for (int k = 1; k <= 11; ++k) {
            const std::string field = MilestoneCatalogue::FieldName(family, k);
            // The text starts as a single brace, so a longer one already has a field and needs a
            // comma.
            if (json.size() > 1) json += ",";
            json += "\"" + field + "\":";
            // The replacement goes in as raw text, so a test can put any JSON value in one field
            // and leave the rest valid. Without one, list 3 of the first family becomes [[3,0,7]].
            json += field == replaceField ? replacement : "[[" + std::to_string(k) + "," + std::to_string(familyIndex) + ",7]]";
        }
        ++familyIndex;
    }
    return json + "}";
}

TEST(MilestoneCatalogue, ReadsTheAuthoredFile) {
    auto parsed = MilestoneCatalogue::Parse(AuthoredText(), "catalogue.json");
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    // A spot check on one known row of the last Earth list; the rules for every field are covered
    // by the broken-file cases.
    EXPECT_EQ(parsed->List(F::Earth, 11).front(), (MilestoneRow{1, 22, 911}));
}

TEST(MilestoneCatalogue, BrokenFileNamesTheFileAndTheField) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Apart from the first two, each case spoils one field in an otherwise complete file, so the
    // message can only come from that field. Positions count from 0: in [[25,1,2],[50,"1",2]] the
    // bad code is in row 1, column 1. Levels must be whole numbers that fit int32_t, which
    // 3000000000 does not.
    const Case cases[] = {
        {"not json", "m.json: not valid JSON"},
        {"[]", "m.json: must hold one JSON object"},
        {TaggedJson("moonUnlocks_4", "[]"), "m.json: field \"moonUnlocks_4\" must be a list of at least one row"},
        {TaggedJson("marsUnlocks_2", "{}"), "m.json: field \"marsUnlocks_2\" must be a list of at least one row"},
        {TaggedJson("earthUnlocks_3", "[[25,1]]"), "m.json: field \"earthUnlocks_3[0]\" must be a row [level, code, value]"},
        {TaggedJson("earthUnlocks_3", "[[25,1,2],[50,\"1\",2]]"), "m.json: field \"earthUnlocks_3[1][1]\" (code) must be a number"},
        {TaggedJson("Event1Unlocks_11", "[[2.5,21,2]]"),
         "m.json: field \"Event1Unlocks_11[0][0]\" (level) must be a whole number from 0 to 2147483647"},
        {TaggedJson("Event1Unlocks_11", "[[-1,21,2]]"),
         "m.json: field \"Event1Unlocks_11[0][0]\" (level) must be a whole number from 0 to 2147483647"},
        {TaggedJson("Event1Unlocks_11", "[[3000000000,21,2]]"),
         "m.json: field \"Event1Unlocks_11[0][0]\" (level) must be a whole number from 0 to 2147483647"},
        {TaggedJson("ChinaTown1Unlocks_7", "[[1,2,null]]"), "m.json: field \"ChinaTown1Unlocks_7[0][2]\" (value) must be a number"},
    };
    for (const Case& c : cases) {
        auto parsed = MilestoneCatalogue::Parse(c.json, "m.json");
        ASSERT_FALSE(parsed.ok()) << c.message;
        EXPECT_EQ(parsed.message(), c.message);
    }
    // A missing list is named too.
    std::string json = TaggedJson();
    const std::string field = "\"ChinaTown1Unlocks_11\":[[11,4,7]]";
    // Starts one character early and takes one more, so the comma before the field goes too.
    // Leaving it would make the text invalid JSON and produce a different message.
    json.erase(json.find(field) - 1, field.size() + 1);
    EXPECT_EQ(MilestoneCatalogue::Parse(json, "m.json").message(), "m.json: field \"ChinaTown1Unlocks_11\" is missing");
}

TEST(MilestoneCatalogue, SelectsTheListOfTheLoadedScenesFamily) {
    auto parsed = MilestoneCatalogue::Parse(TaggedJson(), "tagged.json");
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    struct Case {
        std::string scene;
        int32_t numGenerator;
        double family, list;
    };
    // A generator index from 0 to 10 picks the list one higher, so 9 gives list 10 and 10 gives
    // list 11. JapanEvent and RussiaEvent share one family, and scene names are matched with their
    // case, as mainscene shows.
    const Case cases[] = {
        {"MainScene", 0, 0, 1},
        {"MainScene", 9, 0, 10},
        {"MainScene", 10, 0, 11},
        {"Las Vegas", 3, 1, 4},
        {"Las Vegas", 10, 1, 11},
        {"Chicago", 5, 2, 6},
        {"JapanEvent", 2, 3, 3},
        {"RussiaEvent", 2, 3, 3},
        {"RussiaEvent", 10, 3, 11},
        {"ChinatownEvent", 4, 4, 5},
        {"ChinatownEvent", 10, 4, 11},
        // Any other scene, and any index outside 0 to 10, takes the first Earth list.
        {"ItalyEvent", 4, 0, 1},
        {"mainscene", 4, 0, 1},
        {"", 10, 0, 1},
        {"Chicago", -1, 0, 1},
        {"Chicago", 11, 0, 1},
        {"MainScene", -1, 0, 1},
    };
    for (const Case& c : cases) {
        const auto& rows = parsed->Select(c.scene, c.numGenerator);
        // Stops the test before rows[0] is read from an empty list.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].code, c.family) << c.scene << " " << c.numGenerator;
        EXPECT_EQ(rows[0].level, c.list) << c.scene << " " << c.numGenerator;
    }
}

TEST(MilestoneRow, KindFollowsDoublingThenMarkerThenProfit) {
    struct Case {
        MilestoneRow row;
        MilestoneKind kind;
    };
    // Both code and value decide. Code 21 with value 2 doubles speed, but with value 3 it is
    // profit, and code 23 with value 2 is profit as well. A value of 911 makes a marker under code
    // 22 and under code 4 alike.
    const Case cases[] = {
        {{25, 21, 2}, MilestoneKind::DoubleSpeed},     {{25, 1, 2}, MilestoneKind::DoubleSpeed},
        {{25, 19, 2}, MilestoneKind::DoubleSpeed},     {{25, 21, 3}, MilestoneKind::Profit},
        {{25, 23, 2}, MilestoneKind::Profit},          {{25, 20, 2}, MilestoneKind::Profit},
        {{25, 0, 2}, MilestoneKind::Profit},           {{25, 22, 911}, MilestoneKind::DiamondMarker},
        {{25, 4, 911}, MilestoneKind::DiamondMarker},  {{25, 5, 5}, MilestoneKind::Profit},
        {{25, 11, 0.83333333}, MilestoneKind::Profit}, {{25, 1.5, 2}, MilestoneKind::Profit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindOf(c.row), c.kind) << c.row.code << ", " << c.row.value;
        // The older yes-or-no check must agree with KindOf on each row, or a row could land in two
        // columns or in none.
        EXPECT_EQ(UnlockMasterScripts::checkForDoubleSpeed(c.row.code, c.row.value), c.kind == MilestoneKind::DoubleSpeed);
    }
}

// A world scene with the catalogue, as the scene builders set it up.
class CatalogueWorld {
public:
    // The builder copies the shared pointer, so the catalogue outlives this constructor. Passing
    // nullptr builds a world without one.
    explicit CatalogueWorld(const std::string& scene, std::shared_ptr<const MilestoneCatalogue> catalogue = Authored()) {
        h.Register(scene, [catalogue](engine::Scene& s) {
            // The order of the names below matters: a business code is twice its index, so ETH at
            // index 1 has code 2 and ICO at index 9 has code 18.
            auto& generators = s.CreateObject("Generators").AddComponent<MainGeneratorScript>();
            generators.genNames_Code = {"Miner",  "ETH", "DodgeCoin",      "BTCCash",    "LiteCoin",
                                        "Ripple", "NEO", "SmartContracts", "BlockChain", "ICO"};
            auto& master = s.CreateObject("UnlockMasterScripts").AddComponent<UnlockMasterScripts>();
            // The master looks names up through this handle, so it needs the generators object
            // from the same scene.
            master.mainName = generators.GetHandle<MainGeneratorScript>();
            master.catalogue = catalogue;
        });
        h.Load(scene);
    }
    UnlockMasterScripts& master() { return h.Component<UnlockMasterScripts>("UnlockMasterScripts"); }

    harness::Harness h;
};

TEST(UnlockMasterScripts, NamesTheTargetOfACode) {
    CatalogueWorld world("MainScene");
    struct Case {
        double code;
        std::string name;
    };
    // Even codes from 0 to 18 are halved to find the business, 20 and 21 mean all of them, and 22
    // is the investors. Odd codes below 20, fractions, negatives and codes above 22 give an empty
    // name.
    const Case cases[] = {
        {0, "Miner"}, {2, "ETH"}, {18, "ICO"}, {20, "All"}, {21, "All"}, {22, "Investor"},
        {23, ""},     {1, ""},    {0.5, ""},   {-2, ""},    {19, ""},    {24, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(world.master().OnCheckName(c.code), c.name) << c.code;
}

TEST(UnlockMasterScripts, CodesBeyondTheWorldsGeneratorsNameNone) {
    CatalogueWorld world("MainScene");
    // Shortened after loading, which works because names are looked up on each call. Code 4 now
    // points at index 2, past the end of a two-name list, and must give an empty name instead of
    // reading beyond it.
    world.h.Find("Generators")->GetComponent<MainGeneratorScript>()->genNames_Code = {"Miner", "ETH"};
    EXPECT_EQ(world.master().OnCheckName(2), "ETH");
    EXPECT_EQ(world.master().OnCheckName(4), "");
}

TEST(UnlockMasterScripts, ColumnsSplitTheRowsByKindInTableOrder) {
    CatalogueWorld world("MainScene");
    UnlockMasterScripts& m = world.master();
    const std::vector<int32_t> all = m.getlevel_Unlock(10);
    // Index 10 selects Earth list 11. Of its 64 rows, 6 double speed and 51 add profit; the other
    // 7 appear in neither of those columns. The size is asserted first because the next check
    // reads five entries.
    ASSERT_EQ(all.size(), 64u);
    EXPECT_EQ(std::vector<int32_t>(all.begin(), all.begin() + 5), (std::vector<int32_t>{1, 25, 50, 100, 101}));
    const auto at1110 = std::find(all.begin(), all.end(), 1110);
    ASSERT_NE(at1110, all.end());
    EXPECT_EQ(*(at1110 + 1), 1100);  // kept in table order, not sorted
    EXPECT_EQ(m.getLevelDoubleSpeed(10), (std::vector<int32_t>{25, 50, 100, 200, 300, 400}));
    EXPECT_EQ(m.getLevelProfitAdd(10).size(), 51u);
    EXPECT_EQ(m.getLevelProfitToGive(10), std::vector<std::string>(51, "All"));

    // Earth list 2: its first profit row rewards the first business.
    EXPECT_EQ(m.getLevelProfitAdd(1).front(), 125);
    EXPECT_EQ(m.getProfitToAdd(1).front(), 2.0);
    EXPECT_EQ(m.getLevelProfitToGive(1).front(), "Miner");
    EXPECT_EQ(m.getLevelUnlocks(), 0);
}

TEST(UnlockMasterScripts, ProfitColumnsHaveEqualLengthsInEveryList) {
    // One scene for each family, so together with the indexes 0 to 10 the loops visit all the
    // lists that scenes can select.
    const char* scenes[] = {"MainScene", "Las Vegas", "Chicago", "JapanEvent", "ChinatownEvent"};
    for (const char* scene : scenes) {
        CatalogueWorld world(scene);
        UnlockMasterScripts& m = world.master();
        for (int32_t g = 0; g <= 10; ++g) {
            const auto rows = m.OnGetUnlockList(g);
            const auto levels = m.getLevelProfitAdd(g);
            const auto values = m.getProfitToAdd(g);
            const auto names = m.getLevelProfitToGive(g);
            // Levels, values and names are separate lists joined only by position, so unequal
            // lengths would pair a reward with the wrong level. Stopping here also keeps the
            // indexing below in range.
            ASSERT_EQ(levels.size(), values.size()) << scene << " " << g;
            ASSERT_EQ(levels.size(), names.size()) << scene << " " << g;
            EXPECT_EQ(m.getlevel_Unlock(g).size(), rows.size());
            // Entry i of each column is the same row.
            size_t i = 0;
            for (const MilestoneRow& row : rows) {
                // Other kinds are skipped without advancing i, because the profit columns have no
                // entry for them.
                if (KindOf(row) != MilestoneKind::Profit) continue;
                EXPECT_EQ(levels[i], static_cast<int32_t>(row.level));
                EXPECT_EQ(values[i], row.value);
                EXPECT_EQ(names[i], m.OnCheckName(row.code));
                ++i;
            }
            // Every profit row was matched and no column holds extra entries at its end.
            EXPECT_EQ(i, levels.size());
        }
    }
}

TEST(UnlockMasterScripts, ListsFollowTheSceneTheyAreIn) {
    {
        // In the China Town event the fifth business's list only doubles its speed.
        CatalogueWorld world("ChinatownEvent");
        EXPECT_EQ(world.master().getLevelDoubleSpeed(4).size(), 11u);
        EXPECT_TRUE(world.master().getLevelProfitAdd(4).empty());
    }
    {
        // Any other scene plays the first Earth list for every tracker.
        CatalogueWorld world("ItalyEvent");
        // In MainScene, indexes 7 and 10 would give lists 8 and 11; here both fall back to list 1.
        EXPECT_EQ(world.master().OnGetUnlockList(7), Authored()->List(F::Earth, 1));
        EXPECT_EQ(world.master().OnGetUnlockList(10), Authored()->List(F::Earth, 1));
    }
}

// A null catalogue is a valid state for the master: the queries return empty lists and must not
// follow the pointer.
TEST(UnlockMasterScripts, WithoutACatalogueEveryListIsEmpty) {
    CatalogueWorld world("MainScene", nullptr);
    EXPECT_TRUE(world.master().OnGetUnlockList(0).empty());
    EXPECT_TRUE(world.master().getlevel_Unlock(10).empty());
    EXPECT_TRUE(world.master().getLevelProfitToGive(4).empty());
}

}  // namespace
}  // namespace game_test
