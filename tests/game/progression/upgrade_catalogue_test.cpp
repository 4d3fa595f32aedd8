/*
 * Checks how upgrade rows become the lists that the shops read: first the naming of a target code,
 * then the two catalogue components inside a built scene, then the error texts of the table
 * parser. Both components point at one generator catalogue and hold a full set of tables, and the
 * scene's name decides which table is taken. The cash lists need half a second of stepping, while
 * the investor lists stand as soon as the scene has loaded. Each side then announces itself once
 * with a delayed message, or stays silent when it has no rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/common/catalogue_row.h"
#include "game/common/scene_names.h"
#include "game/economy/main_generator_script.h"
#include "game/progression/angel_upgrade_list.h"
#include "game/progression/upgrade_master_script.h"
#include "game/progression/upgrade_messages.h"
#include "game/progression/upgrade_tables.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

namespace um = upgrade_messages;

// The order matters, because codes refer to positions in this list: code 6 is halved to position
// 3, BTCCash, and level code 33 means the same generator.
const std::vector<std::string> kCodes = {"Miner",  "ETH", "DodgeCoin",      "BTCCash",    "LiteCoin",
                                         "Ripple", "NEO", "SmartContracts", "BlockChain", "ICO"};

TEST(CatalogueTargetName, NamesTheTargetOfEachCode) {
    struct Case {
        double code;
        const char* cash;
        const char* investor;
    };
    // Even codes from 0 to 18 are halved to a position, and 20 and 22 have fixed names. Codes 30
    // to 39 name a position plus "_Level", but only with LevelTargets::Named. Odd, fractional,
    // negative and unlisted codes give an empty name, not an error.
    const std::vector<Case> cases = {
        {0, "Miner", "Miner"},
        {18, "ICO", "ICO"},
        {20, "All", "All"},
        {22, "Investor", "Investor"},
        {21, "", ""},
        {24, "", ""},
        {0.5, "", ""},
        {-2, "", ""},
        {1, "", ""},
        {19, "", ""},
        {30, "", "Miner_Level"},
        {33, "", "BTCCash_Level"},
        {39, "", "ICO_Level"},
        {29, "", ""},
        {40, "", ""},
        {30.5, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CatalogueTargetName(c.code, kCodes, LevelTargets::Ignored), c.cash) << c.code;
        EXPECT_EQ(CatalogueTargetName(c.code, kCodes, LevelTargets::Named), c.investor) << c.code;
    }
}

TEST(CatalogueTargetName, APositionTheWorldLacksNamesNothing) {
    // A code in the valid range still needs a generator at its position. With five of them, 8
    // becomes position 4, the last one, while 10 becomes position 5 and names nothing. "All"
    // depends on no position, so it holds even with an empty list.
    const std::vector<std::string> five(kCodes.begin(), kCodes.begin() + 5);
    EXPECT_EQ(CatalogueTargetName(8, five, LevelTargets::Named), "LiteCoin");
    EXPECT_EQ(CatalogueTargetName(10, five, LevelTargets::Named), "");
    EXPECT_EQ(CatalogueTargetName(34, five, LevelTargets::Named), "LiteCoin_Level");
    EXPECT_EQ(CatalogueTargetName(35, five, LevelTargets::Named), "");
    EXPECT_EQ(CatalogueTargetName(20, {}, LevelTargets::Named), "All");
    EXPECT_EQ(CatalogueTargetName(0, {}, LevelTargets::Named), "");
}

// Each world's table opens with its own price, so a test can tell which one was picked.
UpgradeTables TaggedTables() {
    UpgradeTables t;
    // These rows also serve the list tests: 2.99792458 and 0.3 change when narrowed to a float,
    // and code 30 has a name on the investor side only.
    t.cashupgradeEarth = {{1, 0, 3}, {2, 20, 2.99792458}, {3, 22, 0.3}, {4, 2, 3.1415926}, {5, 30, 10}};
    t.cashupgradeMoon = {{11, 0, 3}};
    t.cashupgradeMars = {{12, 0, 3}};
    t.cashupgradeJapan = {{13, 0, 3}};
    t.cashupgradeChinaTown = {{14, 0, 3}};
    return t;
}

// A world with a generator catalogue and both upgrade catalogues under "Upgrades".
void BuildCatalogues(engine::Scene& scene, const UpgradeTables& cash, const UpgradeTables& investor) {
    // Made first because both catalogues below take a handle to it to look up the generator names.
    auto& generators = scene.CreateObject("Generators").AddComponent<MainGeneratorScript>();
    generators.genNames_Code = kCodes;
    engine::SceneObject& upgrades = scene.CreateObject("Upgrades");
    auto& master = upgrades.AddChild("CashUpgradeManager").AddComponent<UpgradeMasterScript>();
    master.mainNAme = generators.GetHandle<MainGeneratorScript>();
    master.tables = cash;
    auto& angel = upgrades.AddChild("AngelUpgradeManager").AddComponent<AngelUpgradeList>();
    angel.mainNAme = generators.GetHandle<MainGeneratorScript>();
    angel.tables = investor;
}

// The builder captures its own copies of the tables, so it does not depend on the constructor's
// arguments staying alive. Passing other tables replaces the defaults for one side or for both.
struct World {
    harness::Harness h;
    explicit World(std::string scene, UpgradeTables cash = TaggedTables(), UpgradeTables investor = TaggedTables()) {
        h.Register(scene, [cash, investor](engine::Scene& s) { BuildCatalogues(s, cash, investor); });
        h.Load(scene);
    }
    UpgradeMasterScript& cash() { return h.Component<UpgradeMasterScript>("Upgrades/CashUpgradeManager"); }
    AngelUpgradeList& investor() { return h.Component<AngelUpgradeList>("Upgrades/AngelUpgradeManager"); }
};

TEST(UpgradeCatalogues, EachSceneGetsItsWorldsTables) {
    struct Case {
        std::string_view scene;
        double firstPrice;  // 0: no table
    };
    // Russia uses Japan's table, hence 13 twice. Scene names must match exactly, letter case
    // included, so "ChinaTownEvent" and "mainscene" find nothing, just as Italy has no table at
    // all.
    const std::vector<Case> cases = {
        {scene_names::MainScene, 1},   {scene_names::LasVegas, 11},    {scene_names::Chicago, 12},
        {scene_names::JapanEvent, 13}, {scene_names::RussiaEvent, 13}, {scene_names::ChinatownEvent, 14},
        {scene_names::ItalyEvent, 0},  {"ChinaTownEvent", 0},          {"mainscene", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        World w{std::string(c.scene)};
        // Long enough for the half second before the cash lists are built and the half second
        // their message is delayed.
        w.h.StepSeconds(1.1f);
        for (const std::vector<double>* prices : {&w.cash().CostUpgrade, &w.investor().CostUpgrade}) {
            if (c.firstPrice == 0) {
                EXPECT_TRUE(prices->empty());
            } else {
                ASSERT_FALSE(prices->empty());
                EXPECT_EQ(prices->front(), c.firstPrice);
            }
        }
        // A scene without a table must stay silent, so the same number, 0 or 1, is expected from
        // both catalogues.
        const size_t announced = c.firstPrice == 0 ? 0u : 1u;
        EXPECT_EQ(w.h.bus().Count(um::OnSetupCashUpgrade), announced);
        EXPECT_EQ(w.h.bus().Count(um::OnRefreshAngelUpgrades), announced);
        EXPECT_EQ(w.cash().listsBuilt, announced == 1u);
        EXPECT_EQ(w.investor().listsBuilt, announced == 1u);
    }
}

TEST(UpgradeCatalogues, CashListsComeHalfASecondAfterEnableAndTheShopHearsHalfASecondLater) {
    World w{"MainScene"};
    EXPECT_FALSE(w.cash().listsBuilt);
    // The two steps bracket the half second: 0.4 is too early, and 0.6 in all is late enough.
    w.h.StepSeconds(0.4f);
    EXPECT_FALSE(w.cash().listsBuilt);
    w.h.StepSeconds(0.2f);
    ASSERT_TRUE(w.cash().listsBuilt);
    const auto setup = w.h.bus().Sent(um::OnSetupCashUpgrade);
    ASSERT_EQ(setup.size(), 1u);
    // The recorder lists a message when it is sent, not when it arrives: about 0.6 seconds have
    // passed and the delay of 0.5 is still running.
    EXPECT_EQ(setup[0].delay, 0.5f);
    EXPECT_EQ(w.cash().CostUpgrade, (std::vector<double>{1, 2, 3, 4, 5}));
    // Code 30 keeps its place with an empty name instead of being dropped, so prices, names and
    // amounts stay aligned by index.
    EXPECT_EQ(w.cash().profitStringAdd, (std::vector<std::string>{"Miner", "All", "Investor", "ETH", ""}));
    // Amounts are held as 32-bit floats.
    ASSERT_EQ(w.cash().profitAdd.size(), 5u);
    EXPECT_EQ(static_cast<double>(w.cash().profitAdd[1]), 2.997924566268921);
    EXPECT_EQ(static_cast<double>(w.cash().profitAdd[2]), 0.30000001192092896);
    EXPECT_EQ(static_cast<double>(w.cash().profitAdd[3]), 3.141592502593994);
    // The copied rows keep their amounts as doubles; only profitAdd is narrowed.
    EXPECT_EQ(w.cash().cashupgradeMain, TaggedTables().cashupgradeEarth);
}

TEST(UpgradeCatalogues, GodfatherListsAreBuiltWhileEnablingAndKeepTheirAmountsWhole) {
    UpgradeTables investor = TaggedTables();
    investor.cashupgradeEarth.push_back({6, 20, 7.777777});
    investor.cashupgradeEarth.push_back({7, 20, 13.11});
    World w{"MainScene", TaggedTables(), investor};
    // Nothing has been stepped yet, so the lists must have been built during the load itself.
    ASSERT_TRUE(w.investor().listsBuilt);
    EXPECT_EQ(w.investor().profitStringAdd, (std::vector<std::string>{"Miner", "All", "Investor", "ETH", "Miner_Level", "All", "All"}));
    EXPECT_EQ(w.investor().profitAdd[5], 7.777777);
    EXPECT_EQ(w.investor().profitAdd[6], 13.11);
    // This equality holds only if the amount stays a double. Narrowed to a float it would read
    // 0.30000001192092896, as on the cash side.
    EXPECT_EQ(w.investor().profitAdd[2], 0.3);
    EXPECT_EQ(w.h.bus().Count(um::OnRefreshAngelUpgrades), 1u);
    EXPECT_EQ(w.h.bus().Last(um::OnRefreshAngelUpgrades)->delay, 0.5f);
}

TEST(UpgradeCatalogues, AnEmptyTableCountsAsNone) {
    UpgradeTables broken = TaggedTables();
    broken.cashupgradeEarth.clear();
    World w{"MainScene", broken, broken};
    // Steps well past the time at which lists and messages would be due, so a late build would be
    // noticed too.
    w.h.StepSeconds(1.5f);
    EXPECT_FALSE(w.cash().listsBuilt);
    EXPECT_FALSE(w.investor().listsBuilt);
    EXPECT_EQ(w.h.bus().Count(um::OnSetupCashUpgrade), 0u);
    EXPECT_EQ(w.h.bus().Count(um::OnRefreshAngelUpgrades), 0u);
}

TEST(UpgradeCatalogues, ADisabledCatalogueStopsListening) {
    World w{"MainScene"};
    // Switched off before the half second is over, so the build that was due must not happen.
    w.h.Find("Upgrades/CashUpgradeManager")->SetActive(false);
    w.h.StepSeconds(1.5f);
    EXPECT_FALSE(w.cash().listsBuilt);
    EXPECT_EQ(w.h.bus().Count(um::OnSetupCashUpgrade), 0u);
}

TEST(UpgradeTables, AMalformedFileNamesTheFileAndTheField) {
    const std::string rows = R"([[1, 0, 3]])";
    // Puts the given text in as Earth's value and gives the other four tables one good row each,
    // so an error can only come from the Earth part.
    auto file = [&](const std::string& earth) {
        return "{\"cashupgradeEarth\": " + earth + ", \"cashupgradeMoon\": " + rows + ", \"cashupgradeMars\": " + rows +
               ", \"cashupgradeJapan\": " + rows + ", \"cashupgradeChinaTown\": " + rows + "}";
    };
    struct Case {
        std::string text;
        const char* expected;
    };
    // Indexes in the messages count from zero, first the row and then the column:
    // cashupgradeEarth[0][1] is the target code of the first row. A row with too few numbers is
    // blamed as a whole, a bad value by its exact cell.
    const std::vector<Case> cases = {
        {"{", "cash.json: not valid JSON"},
        {"[]", "cash.json: must hold one JSON object"},
        {R"({"cashupgradeEarth": [[1, 0, 3]]})", "cash.json: field \"cashupgradeMoon\" is missing"},
        {file("{}"), "cash.json: field \"cashupgradeEarth\" must be a list of rows"},
        {file("[]"), "cash.json: field \"cashupgradeEarth\" must have at least 1 row, has 0"},
        {file("[[1, 0, 3], [2, 0]]"), "cash.json: field \"cashupgradeEarth[1]\" must be a row [price, target code, amount]"},
        {file("[[1, 0, 3], 5]"), "cash.json: field \"cashupgradeEarth[1]\" must be a list"},
        {file("[[1, \"Miner\", 3]]"), "cash.json: field \"cashupgradeEarth[0][1]\" must be a number"},
        {file("[[0, 0, 3]]"), "cash.json: field \"cashupgradeEarth[0][0]\" must be above 0"},
        {file("[[-5, 0, 3]]"), "cash.json: field \"cashupgradeEarth[0][0]\" must be above 0"},
        // JSON has no infinity: a number out of range is a broken file.
        {file("[[1e999, 0, 3]]"), "cash.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        const auto parsed = UpgradeTables::Parse(c.text, "cash.json");
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.message(), c.expected) << c.text;
    }
    // The same frame with a good row parses, which shows that the failures above come from the
    // Earth value and not from the frame.
    const auto good = UpgradeTables::Parse(file(rows), "cash.json");
    ASSERT_TRUE(good.ok()) << good.message();
    EXPECT_EQ(good->cashupgradeEarth, (CatalogueTable{{1, 0, 3}}));
}

}  // namespace
}  // namespace game_test
