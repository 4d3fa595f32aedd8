/*
 * Builds a small world of generator cards, a wallet, an investor ledger and the hire screen, then
 * buys managers for cash and accountants for investors and checks what follows. Purchases enter
 * through the screen's buy methods or, for managers, also through a bus message. Their effects are
 * read back from four places: the cards, the balances, the save store and the recorded bus
 * messages. The scene has to be booted before any accessor is used, because the components are
 * looked up by path in the loaded scene.
 */
#include "game/economy/manager_btn_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progression/investor_manager.h"
#include "generator_test_scene.h"

namespace game_test {
using namespace game;
namespace {

using game_test::CardSetup;
using game_test::WorldSetup;

// Doubles as the prefix of every row path, so the object names given in AddScreen have to match
// it.
constexpr const char* kHire = "Managers/HireManager";

// One hire row as the managers screen finds its parts.
engine::Handle<engine::SceneObject> AddRow(engine::SceneObject& list, const std::string& name) {
    // The child names form the contract here: the tests and the screen reach the button, the icon
    // and the three texts by path, so renaming a child breaks the lookup. The icon sits two levels
    // deep, at Icon/Icon.
    engine::SceneObject& row = list.AddChild(name);
    engine::SceneObject& hire = row.AddChild("HireBtn");
    hire.AddComponent<engine::Image>();
    hire.AddComponent<engine::Button>();
    hire.AddChild("Text01").AddComponent<engine::Text>("Hire");
    row.AddChild("Icon").AddChild("Icon").AddComponent<engine::Image>();
    engine::SceneObject& black = row.AddChild("Black");
    for (const char* text : {"Text01", "Text02", "Text03"}) black.AddChild(text).AddComponent<engine::Text>();
    return row.GetHandle();
}

struct ScreenSetup {
    // Indexed by card. Cards past the end of this list cost 1000, so a test names just the prices
    // it cares about.
    std::vector<double> managerPrices;
    std::vector<std::string> specialCodes;  // accountant rows past the cards
    bool eventWorld = false;
};

void AddScreen(engine::Scene& scene, const ScreenSetup& setup) {
    // The world has to be built first: Managers, its MoneyManager and Generators are looked up and
    // dereferenced without a check.
    engine::SceneObject& managers = *scene.Find("Managers");
    auto& wallet = *scene.Find("Managers/MoneyManager")->GetComponent<MoneyManager>();
    wallet.sEventRoom = setup.eventWorld;
    auto& ledger = managers.AddChild("InvestorManager").AddComponent<InvestorManager>();
    ledger.MoneyManagerObj = wallet.GetHandle<MoneyManager>();
    auto& catalogue = *scene.Find("Generators")->GetComponent<MainGeneratorScript>();

    engine::SceneObject& object = managers.AddChild("HireManager");
    auto& screen = object.AddComponent<ManagerBtnScript>();
    screen.mainGen = catalogue.GetHandle<MainGeneratorScript>();
    screen.MoneyManagerObj = wallet.GetHandle<MoneyManager>();
    screen.investorManagerObj = ledger.GetHandle<InvestorManager>();
    const size_t cards = catalogue.genNames_Code.size();
    // Managers and accountants each have a landscape and a portrait list. The rows are created in
    // pairs below, so an index means the same offer in both orientations.
    for (const char* list : {"Managers", "ManagersPort", "Accountants", "AccountantsPort"}) object.AddChild(list);
    for (size_t k = 0; k < cards; ++k) {
        screen.ManagerObj.push_back(AddRow(*object.Child("Managers"), "Row" + std::to_string(k)));
        screen.ManagerObjPort.push_back(AddRow(*object.Child("ManagersPort"), "Row" + std::to_string(k)));
        screen.ManagerObjAngel.push_back(AddRow(*object.Child("Accountants"), "Row" + std::to_string(k)));
        screen.ManagerObjPortAngel.push_back(AddRow(*object.Child("AccountantsPort"), "Row" + std::to_string(k)));
        screen.nameManagerString.push_back("Manager " + std::to_string(k));
        screen.AmountManager.push_back(k < setup.managerPrices.size() ? setup.managerPrices[k] : 1000.0);
        screen.mangerIcon.push_back("M");
    }
    // The accountants' codes are left blank for the screen to fill. With ten cards, row 0 then
    // holds Gen9, so the order runs opposite to the cards.
    screen.nameStringAngel.assign(cards, std::string());
    screen.nameManagerStringAngel.resize(cards);
    screen.AmountManagerAngel3.resize(cards);
    // The accountant icons follow the manager icons in one shared list, so accountant row k uses
    // entry cards + k. With ten cards, row 4 uses entry 14, which is "A4".
    for (size_t k = 0; k < cards; ++k) screen.mangerIcon.push_back("A" + std::to_string(k));
    for (size_t s = 0; s < setup.specialCodes.size(); ++s) {
        // Special rows continue the numbering after the cards: with two cards, the first special
        // row is Row2.
        const size_t k = cards + s;
        screen.ManagerObjAngel.push_back(AddRow(*object.Child("Accountants"), "Row" + std::to_string(k)));
        screen.ManagerObjPortAngel.push_back(AddRow(*object.Child("AccountantsPort"), "Row" + std::to_string(k)));
        screen.nameStringAngel.push_back(setup.specialCodes[s]);
        screen.nameManagerStringAngel.push_back(setup.specialCodes[s] + " Man");
        screen.AmountManagerAngel3.push_back(25.0);
        // Growing to k + 1 leaves empty entries for the card rows, which keeps the description
        // index equal to the row index.
        screen.nameManagerStringDiscriptAngel.resize(k + 1);
        screen.nameManagerStringDiscriptAngel[k] = "Unlocks " + setup.specialCodes[s];
    }
}

std::vector<CardSetup> Cards(size_t count) {
    std::vector<CardSetup> cards;
    // Just the first card starts owned, at level 1; the others are locked at level 0. Hiring for
    // card 1 therefore also covers a card that is still locked.
    for (size_t i = 0; i < count; ++i) cards.push_back({"Gen" + std::to_string(i), i == 0 ? 1 : 0, i == 0});
    return cards;
}

class ManagersScreen : public ::testing::Test {
protected:
    void Boot(WorldSetup world, ScreenSetup screen = {}) {
        // The setups are kept as members because the registered builder runs again on each load,
        // long after the arguments are gone.
        m_world = std::move(world);
        m_screen = std::move(screen);
        h.Register("ManagersWorld", [this](engine::Scene& s) {
            game_test::BuildWorld(s, m_world);
            AddScreen(s, m_screen);
        });
        h.Load("ManagersWorld");
        h.StepSeconds(1.1f);  // the rows are filled a second after the screen starts
    }
    void Reload() {
        // The save store outlives the restart while the scene is rebuilt from the same setups, so
        // any difference after this comes from saved data.
        h.Restart();
        h.Load("ManagersWorld");
        h.StepSeconds(1.1f);
    }

    ManagerBtnScript& Screen() { return h.Component<ManagerBtnScript>(kHire); }
    MoneyManager& Wallet() { return h.Component<MoneyManager>("Managers/MoneyManager"); }
    InvestorManager& Ledger() { return h.Component<InvestorManager>("Managers/InvestorManager"); }
    GeneratorScript& Card(size_t i) { return h.Component<GeneratorScript>("Generators/LandScape/Gen" + std::to_string(i)); }
    std::string RowPath(const char* list, size_t k, const char* part = nullptr) {
        // For example, list "Managers", row 0 and part "Black/Text01" give
        // "Managers/HireManager/Managers/Row0/Black/Text01".
        std::string path = std::string(kHire) + "/" + list + "/Row" + std::to_string(k);
        return part ? path + "/" + part : path;
    }
    // Reads the row's own flag, so the state of its parents has no influence on the answer.
    bool RowShown(const char* list, size_t k) { return h.Find(RowPath(list, k))->activeSelf(); }
    void AddInvestors(double amount) { h.engine().GetBus().Send("OnIncrementAngel", engine::Payload(amount)); }
    std::vector<std::string> Refusals() {
        std::vector<std::string> out;
        // Nothing is filtered: an accepted purchase would appear as "int:1" beside the refusals.
        // Clear the bus first when just the refusals matter.
        for (const auto& r : h.bus().Sent("PopButton")) out.push_back(r.payload.ToString());
        return out;
    }

    harness::Harness h;
    WorldSetup m_world;
    ScreenSetup m_screen;
};

struct HireCase {
    const char* name;
    double cash;
    double price;
    bool hired;
};

class ManagerHire : public ManagersScreen, public ::testing::WithParamInterface<HireCase> {};

TEST_P(ManagerHire, PaysThePriceWhenCashCoversIt) {
    const HireCase& c = GetParam();
    // Card 0 gets a different price, 50, so charging the wrong row would show up in the balance.
    Boot({c.cash, Cards(2)}, {{50.0, c.price}, {}});
    // Drops the messages sent during the boot, so the counts below belong to this purchase alone.
    h.bus().Clear();
    Screen().OnBuyManager(1);
    EXPECT_EQ(Card(1).hasManagerGen, c.hired);
    EXPECT_EQ(h.bus().Count("OnHireManagerGen1"), c.hired ? 1u : 0u);
    // Cash of 5000 and a price of 1000 leave 4000; 999.99 is refused and stays untouched.
    EXPECT_DOUBLE_EQ(Wallet().totalMoney, c.hired ? c.cash - c.price : c.cash);
    EXPECT_EQ(RowShown("Managers", 1), !c.hired);
    EXPECT_EQ(RowShown("ManagersPort", 1), !c.hired);
    // The default of -1 tells a missing entry from a saved zero: even after a refusal the count
    // has to exist.
    EXPECT_EQ(h.store().Load("TotalManagers_TestWorld", -1), c.hired ? 1 : 0);
    // The payload is 1 for an accepted purchase and 2 for a refused one.
    EXPECT_EQ(h.bus().Last("PopButton")->payload, engine::Payload(c.hired ? 1 : 2));
    if (c.hired) {
        // Checks the order as well as the presence: the money is taken before the card hears that
        // it has a manager.
        EXPECT_EQ(h.bus().Types({"OnGA_NormalReport", "PopButton", "OnDicrementMoney", "OnHireManagerGen1"}),
                  (std::vector<std::string>{"OnGA_NormalReport", "PopButton", "OnDicrementMoney", "OnHireManagerGen1"}));
        EXPECT_EQ(h.bus().Last("OnHireManagerGen1")->payload, engine::Payload("HireManager"));
        EXPECT_EQ(h.bus().Last("OnGA_NormalReport")->payload, engine::Payload("OnBuyManager_1"));
    }
}

INSTANTIATE_TEST_SUITE_P(ManagersScreen, ManagerHire,
                         ::testing::Values(HireCase{"CashAbovePrice", 5000.0, 1000.0, true},
                                           HireCase{"CashExactlyThePriceLeavesZero", 1000.0, 1000.0, true},
                                           HireCase{"CashBelowPriceIsRefused", 999.99, 1000.0, false},
                                           HireCase{"PriceZeroIsAlwaysAffordable", 0.0, 0.0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ManagersScreen, RowsShowNamesPricesAndDescriptions) {
    // One price is given, so row 0 costs 1500 and the other nine fall back to 1000.
    Boot({0.0, Cards(10)}, {{1500.0}, {}});
    EXPECT_EQ(h.Text(RowPath("Managers", 0, "Black/Text01")), "Manager 0");
    EXPECT_EQ(h.Text(RowPath("ManagersPort", 0, "Black/Text02")), "$1,500");
    EXPECT_EQ(h.Text(RowPath("Managers", 3, "Black/Text03")), "Manage Gen3 Inc.");
    // Accountant row 0 serves the last card and costs the least.
    EXPECT_EQ(Screen().nameStringAngel[0], "Gen9");
    EXPECT_EQ(h.Text(RowPath("Accountants", 0, "Black/Text03")), "Gen9 Inc. 10% Cheaper");
    EXPECT_EQ(h.Text(RowPath("AccountantsPort", 0, "Black/Text01")), "Ronald McDollar");
    EXPECT_EQ(h.Text(RowPath("Accountants", 0, "Black/Text02")), "10 Godfather");
    EXPECT_EQ(h.Text(RowPath("Accountants", 3, "Black/Text02")), "9,999 Godfather");
    // The mirror image of row 0: with ten cards, row k serves card 9 - k, so the last row ends at
    // Gen0.
    EXPECT_EQ(h.Text(RowPath("Accountants", 9, "Black/Text03")), "Gen0 Inc. 10% Cheaper");
    EXPECT_EQ(h.Component<engine::Image>(RowPath("Accountants", 4, "Icon/Icon")).sprite(), "A4");
}

TEST_F(ManagersScreen, FirstManagerAsksForTheBuyModeStepAndNoOtherDoes) {
    Boot({1e6, Cards(2)});
    // Card 1 is bought first to show that the step depends on the card index and not on how many
    // managers were hired before.
    Screen().OnBuyManager(1);
    // Other tutorial steps may be requested here, so the test rules out step 8 alone; it also
    // passes when none is sent.
    for (const auto& r : h.bus().Sent("OnShowTutorial")) EXPECT_NE(r.payload, engine::Payload(8));
    Screen().OnBuyManager(0);
    EXPECT_EQ(h.bus().Last("OnShowTutorial")->payload, engine::Payload(8));
}

TEST_F(ManagersScreen, AManagerAlreadyHiredIsNotPaidAgain) {
    Boot({1e6, Cards(2)});
    Screen().OnBuyManager(1);
    const double cash = Wallet().totalMoney;
    h.bus().Clear();
    Screen().OnBuyManager(1);
    // The second attempt arrives by bus, so both ways in have to meet the same ownership check.
    h.engine().GetBus().Send("OnHiremanagerFromAdvisor", engine::Payload(1));
    EXPECT_DOUBLE_EQ(Wallet().totalMoney, cash);
    EXPECT_EQ(h.bus().Count("OnDicrementMoney"), 0u);
    EXPECT_EQ(h.bus().Count("OnHireManagerGen1"), 0u);
    EXPECT_EQ(Refusals(), (std::vector<std::string>{"int:2", "int:2"}));
    EXPECT_EQ(Screen().numManager, 1);
}

TEST_F(ManagersScreen, AdvisorHireRunsLikeATap) {
    // Cash of 100 covers card 0 at 50 but not card 1 at 1000, which gives one refusal and one hire
    // from the same balance.
    Boot({100.0, Cards(2)}, {{50.0, 1000.0}, {}});
    h.engine().GetBus().Send("OnHiremanagerFromAdvisor", engine::Payload(1));
    EXPECT_FALSE(Card(1).hasManagerGen);
    EXPECT_EQ(h.bus().Last("PopButton")->payload, engine::Payload(2));
    h.engine().GetBus().Send("OnHiremanagerFromAdvisor", engine::Payload(0));
    EXPECT_TRUE(Card(0).hasManagerGen);
    EXPECT_DOUBLE_EQ(Wallet().totalMoney, 50.0);
}

// Card 9's level prices fall by 10 % once accountant row 0 is bought (p = 100, r = 0.1).
TEST_F(ManagersScreen, AccountantCutsTheLastCardsLevelPricesByTenPercent) {
    WorldSetup world{1e9, Cards(10)};
    world.cards[9].level = 3;
    world.cards[9].unlocked = true;
    Boot(world);
    h.Step(2);
    // Level 3 gives 100 × 1.1 × 1.1 × 1.1 = 133.1; after the purchase it is 133.1 × 0.9 = 119.79.
    EXPECT_NEAR(Card(9).upgrade_AmountBuy, 133.1, 1e-9);
    // Row 0 costs 10 investors, so 15 leave a remainder of 5 that shows the exact debit.
    AddInvestors(15.0);
    h.bus().Clear();
    Screen().OnBuyManageraAngel(0);
    EXPECT_TRUE(Card(9).hasAccountantGen);
    EXPECT_EQ(h.bus().Last("OnHireAccountantGen9")->payload, engine::Payload("HireManager"));
    EXPECT_EQ(h.bus().Last("OnDicrementAngel")->payload, engine::Payload(10.0));
    EXPECT_DOUBLE_EQ(Ledger().TotalAngel, 5.0);
    EXPECT_FALSE(RowShown("Accountants", 0));
    EXPECT_FALSE(RowShown("AccountantsPort", 0));
    EXPECT_EQ(h.store().Load("TotalManagersAngel_TestWorld", -1), 1);
    h.Step(2);
    EXPECT_NEAR(Card(9).upgrade_AmountBuy, 119.79, 1e-9);
    // Row 0 belongs to card 9, so a mix-up of row index and card index would mark card 0 instead.
    EXPECT_FALSE(Card(0).hasAccountantGen);
}

TEST_F(ManagersScreen, AccountantPricesFollowTheRowAndRefuseShortBalances) {
    Boot({0.0, Cards(10)});
    // One balance tests both sides of the limit: too little for row 4 at 1e5 and exactly enough
    // for row 3. The rows map to cards 9 - 4 = 5 and 9 - 3 = 6.
    AddInvestors(9999.0);
    Screen().OnBuyManageraAngel(4);  // 1e5
    EXPECT_FALSE(Card(5).hasAccountantGen);
    EXPECT_EQ(h.bus().Last("PopButton")->payload, engine::Payload(2));
    Screen().OnBuyManageraAngel(3);  // exactly 9999
    EXPECT_TRUE(Card(6).hasAccountantGen);
    EXPECT_DOUBLE_EQ(Ledger().TotalAngel, 0.0);
}

TEST_F(ManagersScreen, AnAccountantAlreadyBoughtIsNotPaidAgain) {
    Boot({0.0, Cards(10)});
    AddInvestors(100.0);
    Screen().OnBuyManageraAngel(0);
    h.bus().Clear();
    Screen().OnBuyManageraAngel(0);
    // 100 investors less one payment of 10; a second charge would leave 80.
    EXPECT_DOUBLE_EQ(Ledger().TotalAngel, 90.0);
    EXPECT_EQ(h.bus().Count("OnDicrementAngel"), 0u);
    EXPECT_EQ(Refusals(), std::vector<std::string>{"int:2"});
}

TEST_F(ManagersScreen, SpecialRowsSaveTheirUnlockAndAreNotOfferedAgain) {
    // With two cards, the special rows are 2 for QuickBuy and 3 for EzBuy, each at 25 investors.
    Boot({0.0, Cards(2)}, {{}, {"QuickBuy", "EzBuy"}});
    EXPECT_TRUE(RowShown("Accountants", 2));
    EXPECT_EQ(h.Text(RowPath("Accountants", 3, "Black/Text03")), "Unlocks EzBuy");
    AddInvestors(100.0);
    h.bus().Clear();
    Screen().OnBuyManageraAngel(2);
    // The row's code becomes part of the key, and the world name is its suffix, so the unlock is
    // saved per world.
    EXPECT_EQ(h.store().Load("OnShowQuickBuyUpgrades_TestWorld", 0), 1);
    EXPECT_EQ(h.bus().Last("OnShowQuickBuyUpgrades")->payload, engine::Payload(0));
    // A special row has no card behind it, so the usual accountant message must not go out.
    EXPECT_EQ(h.bus().Count("OnHireAccountantQuickBuy"), 0u);
    EXPECT_DOUBLE_EQ(Ledger().TotalAngel, 75.0);
    Screen().OnBuyManageraAngel(2);
    EXPECT_DOUBLE_EQ(Ledger().TotalAngel, 75.0) << "a second purchase of the same unlock";
    Screen().OnBuyManageraAngel(3);
    EXPECT_EQ(h.store().Load("OnShowEzBuyUpgrades_TestWorld", 0), 1);
    EXPECT_EQ(h.bus().Count("OnShowEzBuyUpgrades"), 1u);

    Reload();
    EXPECT_FALSE(RowShown("Accountants", 2));
    EXPECT_FALSE(RowShown("AccountantsPort", 3));
    // Row 0 was never bought; it proves that the reload hides the purchased unlocks and not the
    // whole list.
    EXPECT_TRUE(RowShown("Accountants", 0));
}

TEST_F(ManagersScreen, PollLightsDotOneWhenAGreyedRowTurnsAffordableAndPutsItOut) {
    Boot({0.0, Cards(2)}, {{500.0, 1e6}, {}});
    h.StepSeconds(1.0f);
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOn"), 0u);
    EXPECT_GE(h.bus().Count("OnTriggerMenuNotifyOff"), 1u);
    EXPECT_EQ(h.Component<engine::Image>(RowPath("Managers", 0, "HireBtn")).color(), Screen().notavailColor);
    // 600 covers row 0 at 500 but not row 1 at 1e6, so exactly one row changes state.
    h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(600.0));
    h.bus().Clear();
    // Long enough for the poll to run once; the change of cash alone is not expected to have
    // updated the rows before this.
    h.StepSeconds(0.6f);
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOn"), 1u);
    EXPECT_EQ(h.bus().Last("OnTriggerMenuNotifyOn")->payload, engine::Payload(1));
    // Several tutorial messages may be sent in this time, so all of them are searched instead of
    // trusting the last.
    bool askedForStep3 = false;
    for (const auto& r : h.bus().Sent("OnShowTutorial")) askedForStep3 = askedForStep3 || r.payload == engine::Payload(3);
    EXPECT_TRUE(askedForStep3);
    EXPECT_EQ(h.Component<engine::Image>(RowPath("ManagersPort", 0, "HireBtn")).color(), Screen().availColor);
    EXPECT_EQ(h.Component<engine::Text>(RowPath("Managers", 0, "HireBtn/Text01")).color(), engine::Color::White());
    // Gives the poll time for further passes while the row stays affordable, which would expose
    // repeated messages.
    h.StepSeconds(1.2f);
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOn"), 1u) << "lit once, not on every pass";
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOff"), 0u);
}

TEST_F(ManagersScreen, PrestigeResetZeroesTheCountsAndShowsEveryRowASecondLater) {
    Boot({1e6, Cards(3)});
    AddInvestors(200.0);
    Screen().OnBuyManager(0);
    Screen().OnBuyManager(2);
    Screen().OnBuyManageraAngel(0);
    // Both messages are sent in this order before anything is checked: the generators are reset
    // first, then the money.
    h.engine().GetBus().Send("OnResetAllGenerator", engine::Payload(0.0));
    h.engine().GetBus().Send("OnResetTotalMoney", engine::Payload(0));
    EXPECT_EQ(h.store().Load("TotalManagers_TestWorld", -1), 0);
    EXPECT_EQ(h.store().Load("TotalManagersAngel_TestWorld", -1), 0);
    // The saved counts drop at once but the row stays hidden until the delayed refill, so checking
    // visibility without the wait would fail.
    EXPECT_FALSE(RowShown("Managers", 0));
    h.StepSeconds(1.1f);
    EXPECT_TRUE(RowShown("Managers", 0));
    EXPECT_TRUE(RowShown("ManagersPort", 2));
    EXPECT_TRUE(RowShown("Accountants", 0));
}

TEST_F(ManagersScreen, EventWorldHidesTheAccountants) {
    Boot({0.0, Cards(2)}, {{}, {}, true});
    EXPECT_FALSE(RowShown("Accountants", 0));
    EXPECT_FALSE(RowShown("AccountantsPort", 1));
    // Only the accountant lists are withdrawn in an event world; hiring managers for cash stays
    // available.
    EXPECT_TRUE(RowShown("Managers", 0));
}

}  // namespace
}  // namespace game_test
