// The managers screen of "MainScene": its authored table, its rows in both orientations, and
// hires that reach the cards.
#include "scenes/managers_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "engine/ui/image.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_catalogue.h"
#include "game/economy/generator_script.h"
#include "game/economy/manager_btn_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/investor_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Root of the authored tables in the source tree. The two table tests open their JSON through it
// directly, with no harness and no scene.
const std::filesystem::path kData = std::filesystem::path(IDLE_SOURCE_DIR) / "data";
// Parent of the row lists in the landscape copy. Row() appends the list name, which carries the
// suffix Port in the portrait copy below.
constexpr const char* kLists = "ManagersScreen/LandScape/ManagersPanel/Window/Window/Body/Lists";
constexpr const char* kListsPort = "ManagersScreen/Portrait/ManagersPanelPort/Window/Window/Body/Lists";

TEST(ManagerTable, MainSceneHasAManagerPerCardTheAccountantDefaultsAndTheEasyBuyRow) {
    auto table = scenes::ManagerTable::Read(kData / "managers/MainScene.json");
    ASSERT_TRUE(table.ok()) << table.message();
    auto catalogue = game::GeneratorCatalogue::Load(kData / "generators/MainScene.json");
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    // Fatal, because the loop indexes both tables with the same k. Equal sizes keep the generator
    // lookups in range.
    ASSERT_EQ(table->managers.size(), catalogue->generators().size());
    for (size_t k = 0; k < table->managers.size(); ++k) {
        EXPECT_EQ(table->managers[k].card, catalogue->generators()[k].code);
        // A manager costs more than the card's unlock, so hiring one is a choice, not a reflex.
        EXPECT_GT(table->managers[k].price, catalogue->generators()[k].basePrice) << k;
        // Prices must rise strictly down the list, so two equal neighbours fail as well. Row 0 has
        // no predecessor to compare with.
        if (k > 0) {
            EXPECT_GT(table->managers[k].price, table->managers[k - 1].price) << k;
        }
    }
    // Names and prices are split into two vectors so that they compare, order included, with the
    // two default lists of ManagerBtnScript. An edit to one side must be made on the other too.
    std::vector<double> prices;
    std::vector<std::string> names;
    for (const auto& a : table->accountants) {
        prices.push_back(a.price);
        names.push_back(a.name);
    }
    EXPECT_EQ(prices, game::ManagerBtnScript::DefaultAccountantPrices());
    EXPECT_EQ(names, game::ManagerBtnScript::DefaultAccountantNames());
    // The buy-all buttons show without an unlock, so the world sells only the easy-buy row.
    ASSERT_EQ(table->specials.size(), 1u);
    EXPECT_EQ(table->specials[0].code, "EzBuy");
}

// One faulty document and the field its error must name. The members are bare pointers, so the
// text must outlive the test run; the documents assembled below are namespace constants for that
// reason. The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
struct BadTable {
    const char* name;
    const char* text;
    const char* field;
};

class ManagerTableFaults : public ::testing::TestWithParam<BadTable> {};

TEST_P(ManagerTableFaults, NameTheFileAndTheField) {
    auto table = scenes::ManagerTable::Parse(GetParam().text, "managers/Test.json");
    ASSERT_FALSE(table.ok());
    EXPECT_NE(table.message().find("managers/Test.json"), std::string::npos) << table.message();
    // A fault of the document as a whole names no field.
    if (*GetParam().field == '\0') {
        EXPECT_EQ(table.message(), "managers/Test.json: not valid JSON");
    } else {
        // The quotes are part of the search. A message naming "managers[0].price" therefore
        // doesn't pass for a case that expects "managers".
        EXPECT_NE(table.message().find(std::string("\"") + GetParam().field + "\""), std::string::npos) << table.message();
    }
}

constexpr const char* kColours = R"("colors": {"available": "#00FF00", "unavailable": "#808080"})";
// Opening of a document with a good world and good colours, left unclosed after a comma. The
// constants below append the rest, and they must stay beneath this one because strings at
// namespace scope are built in the order they are declared.
const std::string kWorld = std::string(R"({"world": "W", )") + kColours + ", ";
// Leaves out one key and supplies the other two lists, so the fault can't be put down to a second
// absent list.
const std::string kNoManagers = kWorld + R"("accountants": [], "specialRows": []})";
const std::string kNegativePrice =
    kWorld + R"("managers": [{"card": "A", "name": "N", "price": -1, "icon": "I"}], "accountants": [], "specialRows": []})";
const std::string kNoCard = kWorld + R"("managers": [{"name": "N", "price": 1, "icon": "I"}], "accountants": [], "specialRows": []})";
// Every field of the row is filled in, so it is the code "All" that gets refused.
const std::string kUnknownCode = kWorld + R"("managers": [], "accountants": [],
    "specialRows": [{"code": "All", "name": "N", "description": "D", "price": 1, "icon": "I"}]})";

INSTANTIATE_TEST_SUITE_P(ManagerTable, ManagerTableFaults,
                         ::testing::Values(BadTable{"NotJson", "{", ""}, BadTable{"NoWorld", R"({"managers": []})", "world"},
                                           BadTable{"BadColour",
                                                    R"({"world": "W", "colors": {"available": "green", "unavailable": "#808080"}})",
                                                    "colors.available"},
                                           BadTable{"NoManagers", kNoManagers.c_str(), "managers"},
                                           BadTable{"NegativePrice", kNegativePrice.c_str(), "managers[0].price"},
                                           BadTable{"ManagerWithoutCard", kNoCard.c_str(), "managers[0].card"},
                                           BadTable{"UnknownSpecialCode", kUnknownCode.c_str(), "specialRows[0].code"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Drives the real scene through the harness. Tests send money or angels on the engine's bus, open
// the screen, click a row's button, then read the cards, the store and the recorded messages. Boot
// is called by hand rather than from SetUp because one test boots twice, on either side of a
// restart.
struct ManagersScreenScene : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    void Boot() {
        h.Load("MainScene");
        h.StepSeconds(1.1f);  // the rows are filled a second after the screen starts
    }
    game::ManagerBtnScript& Screen() { return h.Component<game::ManagerBtnScript>("Managers/HireManager"); }
    game::GeneratorScript& Card(const std::string& code) { return h.Component<game::GeneratorScript>("Generators/LandScape/" + code); }
    // Builds a row's path, or that of a part inside it. Row(kLists, "Managers", "Manager0",
    // "HireBtn") ends in Lists/Managers/Scroll/Content/Manager0/HireBtn; without a part the path
    // stops at the row.
    std::string Row(const char* lists, const char* list, const std::string& row, const char* part = nullptr) {
        std::string path = std::string(lists) + "/" + list + "/Scroll/Content/" + row;
        return part ? path + "/" + part : path;
    }
    void Open() { OpenScreen(1); }
    // As the main menu opens a screen.
    void OpenScreen(int number) { h.Component<game::GameManager>("Managers/GameManager").OnShowScreen(number); }
    void Send(const char* type, engine::Payload payload) { h.engine().GetBus().Send(type, std::move(payload)); }
};

TEST_F(ManagersScreenScene, EveryRowExistsInBothCopiesWithItsTexts) {
    Boot();
    game::ManagerBtnScript& screen = Screen();
    EXPECT_EQ(screen.ManagerObj.size(), 10u);
    EXPECT_EQ(screen.ManagerObjPort.size(), 10u);
    // Eleven rows: ten accountants at 0 to 9 and the easy-buy row behind them at index 10, which
    // is why that row is called Accountant10 throughout these tests.
    EXPECT_EQ(screen.ManagerObjAngel.size(), 11u);
    EXPECT_EQ(screen.ManagerObjPortAngel.size(), 11u);
    EXPECT_EQ(h.Text(Row(kLists, "Managers", "Manager0", "Black/Text01")), "Shiny Sal");
    EXPECT_EQ(h.Text(Row(kListsPort, "ManagersPort", "Manager0", "Black/Text02")), "$1,000");
    EXPECT_EQ(h.Text(Row(kLists, "Managers", "Manager0", "Black/Text03")), "Manage Shoeshine Stand");
    EXPECT_EQ(h.Text(Row(kLists, "Accountants", "Accountant0", "Black/Text03")), "Private Bank 10% Cheaper");
    EXPECT_EQ(h.Text(Row(kLists, "Accountants", "Accountant0", "Black/Text02")), "10 Godfather");
    EXPECT_EQ(h.Text(Row(kListsPort, "AccountantsPort", "Accountant10", "Black/Text01")), "Easy Eddie");
    EXPECT_EQ(h.Text(Row(kLists, "Accountants", "Accountant10", "Black/Text03")), "Buy the next upgrade from the main screen");
    EXPECT_EQ(h.Component<engine::Image>(Row(kLists, "Accountants", "Accountant10", "Icon/Icon")).sprite(), "🛒");
    EXPECT_EQ(h.Component<engine::Image>(Row(kLists, "Managers", "Manager2", "Icon/Icon")).sprite(), "👨‍🍳");
}

TEST_F(ManagersScreenScene, AHiredManagerRunsTheFirstCardWithoutTaps) {
    Boot();
    // Matches the $1,000 that the first manager's row asks for.
    Send("OnIncrementMoney", engine::Payload(1000.0));
    Open();
    ASSERT_TRUE(h.Click(Row(kLists, "Managers", "Manager0", "HireBtn")));
    EXPECT_TRUE(Card("Miner").hasManagerGen);
    EXPECT_FALSE(h.Find(Row(kLists, "Managers", "Manager0"))->activeSelf());
    // The 1000 sent above is an OnIncrementMoney too, so without this it would be counted among
    // the payouts.
    h.bus().Clear();
    // Payouts fall at about 1.0, 2.1 and 3.2 s and a fourth would come at 4.3 s, so 3.5 s leaves
    // room on both sides of the count.
    h.StepSeconds(3.5f);
    // One-second cycles and a 0.1 s restart: three payouts in 3.5 s, none tapped.
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 3u);
    EXPECT_EQ(h.bus().Count("OnTapGA_Report"), 0u);
}

TEST_F(ManagersScreenScene, TheFirstAccountantCutsTheLastCardsUnlockPrice) {
    Boot();
    // The price is read after two frames here and again after the hire, so both readings are taken
    // from a card that has had time to update.
    h.Step(2);
    EXPECT_DOUBLE_EQ(Card("ICO").upgrade_AmountBuy, 8e8);
    Send("OnIncrementAngel", engine::Payload(10.0));
    Open();
    ASSERT_TRUE(h.Click(Row(kLists, "Accountants", "Accountant0", "HireBtn")));
    EXPECT_TRUE(Card("ICO").hasAccountantGen);
    // The hire must reach the store as well as the live card. The default is false, so a missing
    // key fails the check.
    EXPECT_EQ(h.store().Load("btnName_ICO?tag=HasAccountant", false), true);
    h.Step(2);
    // Ten percent off: 8e8 * 0.9 = 7.2e8.
    EXPECT_DOUBLE_EQ(Card("ICO").upgrade_AmountBuy, 7.2e8);
    // The ten angels sent above were the whole balance and the row costs ten, so nothing is left.
    EXPECT_EQ(h.Component<game::InvestorManager>("Managers/InvestorManager").TotalAngel, 0.0);
}

TEST_F(ManagersScreenScene, TheEasyBuyRowUnlocksOnceForGood) {
    Boot();
    Send("OnIncrementAngel", engine::Payload(100.0));
    Open();
    // Taken before the hire, so the later check proves that the hire made the button appear.
    EXPECT_FALSE(h.Active("MainScreen/LandScape/WorldView/EzBuyBtn"));
    ASSERT_TRUE(h.Click(Row(kLists, "Accountants", "Accountant10", "HireBtn")));
    EXPECT_EQ(h.store().Load("OnShowEzBuyUpgrades_MainScene", 0), 1);
    EXPECT_EQ(h.bus().Count("OnShowEzBuyUpgrades"), 1u);
    EXPECT_TRUE(h.Active("MainScreen/LandScape/WorldView/EzBuyBtn"));
    // The second boot has to rebuild the unlocked state from what was saved. No angels are sent
    // and nothing is clicked after it.
    h.Restart();
    Boot();
    EXPECT_FALSE(h.Find(Row(kLists, "Accountants", "Accountant10"))->activeSelf());
    EXPECT_FALSE(h.Find(Row(kListsPort, "AccountantsPort", "Accountant10"))->activeSelf());
    EXPECT_TRUE(h.Find("MainScreen/Portrait/WorldViewPort/EzBuyBtnPort")->activeSelf());
}

TEST(ManagersScreenData, AWorldWithoutAManagerTableHasNoManagersScreen) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it must be put back before this test
    // returns. Lines arrive as views and are copied into strings to keep them.
    auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    harness::Harness h;
    // The smallest world the builder accepts here: a Managers object and a wallet. The wallet's
    // worldName selects the table, hence managers/Nowhere.json in the log.
    h.Register("Nowhere", [](engine::Scene& s) {
        engine::SceneObject& managers = s.CreateObject("Managers");
        auto& wallet = managers.AddChild("MoneyManager").AddComponent<game::MoneyManager>();
        wallet.worldName = "Nowhere";
        scenes::WorldParts parts{managers, wallet};
        scenes::BuildManagersScreen(s, parts);
    });
    h.Load("Nowhere");
    engine::Log::SetSink(std::move(previous));
    // The builder must leave the manager object out altogether instead of adding one with empty
    // lists.
    EXPECT_EQ(h.Find("Managers/HireManager"), nullptr);
    bool named = false;
    for (const auto& line : lines) named = named || line.find("managers/Nowhere.json") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace

}  // namespace scenes_test
