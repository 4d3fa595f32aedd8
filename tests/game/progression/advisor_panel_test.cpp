// The advisor on a fixture world: bare cards, trackers and a managers screen that only lend their
// values (their objects stay inactive), and the advice panel switched on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/generator_script.h"
#include "game/economy/main_generator_script.h"
#include "game/economy/manager_btn_script.h"
#include "game/economy/money_manager.h"
#include "game/progression/advisor_script.h"
#include "game/progression/unlock_sript.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// One generator of a fixture. Tests fill it by position, as in {"A", 20, 25, 1}: code, level, next
// milestone, price. The manager flag comes last so that it can be left out.
struct Gen {
    std::string code;
    int32_t level;
    int32_t nextMilestone;
    double price;
    bool manager = false;
};

struct Fixture {
    std::vector<Gen> gens;
    double cash = 0.0;
    // Copied to ActiveMultiplerAdvise; when set, OnShowAdvisor opens the panel of rows and leaves
    // the single advice popup closed.
    bool panel = false;
};

// Builds the widgets of one advice row. The names and nesting matter, because tests reach the
// parts by path, such as Row1/Black/Text01 and Row1/HireBtn.
engine::SceneObject& Row(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& row = parent.AddChild(name);
    engine::SceneObject& black = row.AddChild("Black");
    for (const char* t : {"Text01", "Text02", "Text03"}) black.AddChild(t).AddComponent<engine::Text>();
    engine::SceneObject& hire = row.AddChild("HireBtn");
    hire.AddComponent<engine::Button>();
    hire.AddChild("Text01").AddComponent<engine::Text>();
    return row;
}

// Creates the wallet, catalogue, manager list and card row first, then fills them for each
// generator, and at the end gives the advisor handles to them along with its panels and popups.
void BuildFixture(engine::Scene& scene, const Fixture& f) {
    engine::SceneObject& managers = scene.CreateObject("Managers");
    auto& wallet = managers.AddChild("MoneyManager").AddComponent<MoneyManager>();
    wallet.worldName = "Fixture";
    wallet.totalMoney = f.cash;
    engine::SceneObject& idle = scene.CreateObject("Idle");
    // Switched off before anything is added beneath it, so the catalogue, the manager list and the
    // trackers are added under an inactive parent from the start.
    idle.SetActive(false);
    auto& catalogue = idle.AddChild("Catalogue").AddComponent<MainGeneratorScript>();
    auto& hire = idle.AddChild("HireManager").AddComponent<ManagerBtnScript>();
    engine::SceneObject& row = scene.CreateObject("Generators").AddChild("LandScape");
    row.SetActive(false);
    engine::SceneObject& advisorObject = managers.AddChild("Advisor");
    auto& advisor = advisorObject.AddComponent<AdvisorScript>();
    // One pass fills the catalogue, the manager lists and the advisor's trackers in the same
    // order, so an index means the same generator in each of them. Adding to just one list would
    // pair names with the wrong prices or milestones.
    for (const Gen& g : f.gens) {
        catalogue.genNames_Code.push_back(g.code);
        catalogue.genNamesString.push_back(g.code + " Shop");
        hire.AmountManager.push_back(1000.0);
        hire.nameManagerString.push_back("Manny " + g.code);
        auto& card = row.AddChild(g.code).AddComponent<GeneratorScript>();
        card.nameString = g.code;
        card.levelItem = g.level;
        card.upgradeAmount = g.price;
        card.percentIncrease = 0.07;
        card.hasManagerGen = g.manager;
        auto& tracker = idle.AddChild("Unlock_" + g.code).AddComponent<UnlockSript>();
        tracker.nameString = g.code;
        // Two thresholds per tracker: a milestone of 10 gives 10 and 20, so there is still one
        // ahead for a generator that stands exactly on the first.
        tracker.numLevels = {g.nextMilestone, g.nextMilestone * 2};
        advisor.genUnlocks_Levels.push_back(tracker.GetHandle<UnlockSript>());
    }
    advisor.mainGen = catalogue.GetHandle<MainGeneratorScript>();
    advisor.MoneyManager_ = wallet.GetHandle<MoneyManager>();
    advisor.hireManager = hire.GetHandle<ManagerBtnScript>();
    advisor.generatorRow = row.GetHandle();
    advisor.ActiveMultiplerAdvise = f.panel;
    for (const char* name : {"Panel", "PanelPort"}) {
        engine::SceneObject& panel = advisorObject.AddChild(name);
        advisor.multiplierAdvise.push_back(panel.GetHandle());
        // The landscape and portrait panels keep separate row lists, and both get five rows so
        // that the advisor can fill them alike.
        auto& rows = std::string(name) == "Panel" ? advisor.adviseOkaybtn : advisor.adviseOkaybtn_Port;
        for (int k = 0; k < 5; ++k) rows.push_back(Row(panel, "Row" + std::to_string(k)).GetHandle());
    }
    for (const char* name : {"Advice", "AdvicePort"}) {
        engine::SceneObject& popup = advisorObject.AddChild(name);
        advisor.landScapeAdvisor.push_back(popup.GetHandle());
        advisor.textMessage.push_back(popup.AddChild("Message").AddComponent<engine::Text>().GetHandle<engine::Text>());
        popup.AddChild("Advisor").AddChild("okaybtn").AddComponent<engine::Text>();
    }
}

struct AdvisorFixtureTest : ::testing::Test {
    harness::Harness h;
    // Saves the levels before loading, so the store agrees with the levels set on the cards. The
    // builder copies the fixture because it is stored beyond this call, while the argument is
    // usually a temporary.
    void Load(const Fixture& f) {
        for (const Gen& g : f.gens) h.store().Save("btnName_" + g.code + "?tag=Level", g.level);
        h.Register("Fixture", [f](engine::Scene& scene) { BuildFixture(scene, f); });
        h.Load("Fixture");
        h.Step();
    }
    // Valid only after Load, as the advisor object belongs to the fixture scene.
    AdvisorScript& Advisor() { return *h.Find("Managers/Advisor")->GetComponent<AdvisorScript>(); }
};

// A lacks 5 levels (20 to 25), B and C lack 3 each (7 to 10, 2 to 5). B and C tie, and B comes
// first in the list. The cash is ample, so price does not decide.
TEST_F(AdvisorFixtureTest, FewestLevelsToTheMilestoneWinsAndATieGoesToTheLowerIndex) {
    Load({{{"A", 20, 25, 1}, {"B", 7, 10, 1}, {"C", 2, 5, 1}}, 1e6});
    const auto advice = Advisor().ComputeAll()[0];
    EXPECT_EQ(advice.target, "B");
    EXPECT_EQ(advice.number, 3.0);
    // No reward is known for the milestone: the text ends where the reward would be.
    EXPECT_EQ(advice.text, "Upgrade your B Shop to Level 10 and you get ");
}

TEST_F(AdvisorFixtureTest, AGeneratorAtItsMilestoneWinsAtNoCostAndGivesNoAdvice) {
    Load({{{"A", 10, 10, 1}, {"B", 7, 10, 1}}, 1e6});
    // A lacks no levels and so beats B, which lacks 3. Its cost of 0 is what marks the kind as
    // having no advice.
    EXPECT_EQ(Advisor().ComputeAll()[0].cost, 0.0);
}

// With 5000 in cash, A's two levels at a price of 10, C's unlock at 50 and a manager at 1000 are
// all within reach, while B's price of 1e9 is not. A already has its manager, so the one to hire
// is B's.
TEST_F(AdvisorFixtureTest, ThePanelShowsARowPerKindWithAdviceAndItsButtonsCarryThemOut) {
    // A unlocked and managed, B unlocked without a manager, C locked and cheap.
    Load({{{"A", 3, 5, 10, true}, {"B", 1, 10, 1e9}, {"C", 0, 1, 50}}, 5000, true});
    Advisor().OnShowTip();
    EXPECT_EQ(Advisor().numAdvice, 3);  // upgrade A, unlock C, hire B's manager
    for (const char* panel : {"Managers/Advisor/Panel/", "Managers/Advisor/PanelPort/"}) {
        // Advice fills the rows from the top without gaps, in both panels whatever the
        // orientation; rows 3 and 4 are switched off.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(h.Find(std::string(panel) + "Row" + std::to_string(k))->activeSelf(), k < 3) << k;
    }
    EXPECT_EQ(h.Text("Managers/Advisor/Panel/Row1/Black/Text01"), "Unlock C Shop and earn more");
    EXPECT_EQ(h.Text("Managers/Advisor/Panel/Row2/Black/Text03"), "Hire Manny B");
    EXPECT_EQ(Advisor().typeUpgrade, "HireManager");  // the last kind with advice
    Advisor().OnShowAdvisor();
    EXPECT_TRUE(h.Find("Managers/Advisor/Panel")->activeSelf());
    EXPECT_FALSE(h.Find("Managers/Advisor/Advice")->activeSelf());
    // Cleared so that the message found below can only come from the click.
    h.bus().Clear();
    ASSERT_TRUE(h.Click("Managers/Advisor/Panel/Row1/HireBtn"));
    // The message name ends in the generator's code, so the row's button has to remember which
    // generator its advice was about.
    ASSERT_NE(h.bus().Last("OnAdvisorUnlockC"), nullptr);
    EXPECT_EQ(h.bus().Last("OnAdvisorUnlockC")->payload.AsDouble(), 1.0);
    EXPECT_FALSE(h.Find("Managers/Advisor/Panel")->activeSelf());
}

}  // namespace
}  // namespace game_test
