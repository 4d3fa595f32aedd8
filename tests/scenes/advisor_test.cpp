// The advisor of "MainScene", played through the harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/video_outcome.h"
#include "engine/save/save_store.h"
#include "game/economy/money_manager.h"
#include "game/progression/adviser_checker.h"
#include "game/progression/advisor_script.h"
#include "game/progression/gold_up_grade_script.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

constexpr const char* kTipBtn = "MainScreen/LandScape/WorldView/TipBtn";
constexpr const char* kWatch = "AdvisorPopups/LandScape/TipPopup/Window/okaybtn";
constexpr const char* kAdvice = "AdvisorPopups/LandScape/AdvisorPopup";
constexpr const char* kNoAdvice = "AdvisorPopups/LandScape/NoAdvisorPopup";

struct AdvisorTest : ::testing::Test {
    // The engine boots with the fixture, but no scene is loaded until Start. The accessors below
    // dereference what Find returns, so call them only after it.
    harness::Harness h{RegisterAllScenes};

    game::AdvisorScript& Advisor() { return *h.Find("Managers/Advisor")->GetComponent<game::AdvisorScript>(); }
    game::AdviserChecker& Checker() { return *h.Find("Managers/Advisor")->GetComponent<game::AdviserChecker>(); }
    game::MoneyManager& Wallet() { return *h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>(); }
    game::GoldUpGradeScript& Gold() { return *h.Find("Upgrades/GoldUpgradeManager")->GetComponent<game::GoldUpGradeScript>(); }
    void Send(const char* type, double v) { h.engine().GetBus().Send(type, engine::Payload(v)); }
    // The wallet is changed by messages that carry a difference, so the target is converted: with
    // 40 in hand, SetCash(500) sends 460. A target below the balance sends a negative amount, as
    // SetDiamonds(9) does with 10 in hand.
    void SetCash(double cash) { Send("OnIncrementMoney", cash - Wallet().totalMoney); }
    void SetDiamonds(double d) { Send("OnIncrementGold", d - Wallet().TotalGold); }
    void Start() {
        h.Load("MainScene");
        h.Step(2);
    }
};

TEST_F(AdvisorTest, AWatchedTipAdvisesTheNextMilestoneAndItsButtonBuysIt) {
    Start();
    h.StepSeconds(7.0f);  // the first recount of the videos
    SetCash(500);
    ASSERT_TRUE(h.Click(kTipBtn));
    // The outcome has to be scripted before the click that asks for the video.
    ASSERT_TRUE(h.platform().ScriptNextVideo(engine::VideoOutcome::Complete));
    ASSERT_TRUE(h.Click(kWatch));
    h.StepSeconds(3.0f);
    EXPECT_TRUE(h.Active(kAdvice));
    EXPECT_EQ(h.Text(std::string(kAdvice) + "/Window/Body/Message"), "Upgrade your Shoeshine Stand to Level 25 and you get Profit Double");
    ASSERT_TRUE(h.Click(std::string(kAdvice) + "/Advisor/okaybtn"));
    h.StepSeconds(1.0f);
    // The button buys every level up to the milestone at once. The Unlocked value is a number that
    // moves on with milestones rather than a yes or no; a later test stores 999 in it.
    EXPECT_EQ(h.store().Load("btnName_Miner?tag=Level", 0), 25);
    EXPECT_EQ(h.store().Load("btnName_Miner?tag=Unlocked", 0), 1);
    EXPECT_FALSE(h.Active(kAdvice));
}

TEST_F(AdvisorTest, AFailedVideoShowsNoAdvice) {
    Start();
    h.StepSeconds(7.0f);  // the first recount of the videos
    SetCash(500);
    ASSERT_TRUE(h.Click(kTipBtn));
    ASSERT_TRUE(h.platform().ScriptNextVideo(engine::VideoOutcome::Fail));
    ASSERT_TRUE(h.Click(kWatch));
    h.StepSeconds(4.0f);
    EXPECT_FALSE(h.Active(kAdvice));
    // Shows that the advice was never sent, not merely that its popup stayed hidden.
    EXPECT_EQ(h.bus().Count("OnShowAdvisor"), 0u);
}

TEST_F(AdvisorTest, DiamondAdviceByPrice) {
    struct Case {
        double diamonds;
        double row8Price;
        int kind;  // 0: none
    };
    // The boost costs 10 diamonds (kind 4) and row 8 costs row8Price (kind 5). At 10 and 10 both
    // can be paid and the row wins the tie. At 10 and 20 only the boost can be paid. At 20 and 20
    // both can, and the cheaper boost wins. With 9.99 neither can.
    const Case cases[] = {{10, 10, 5}, {10, 20, 4}, {20, 20, 4}, {9.99, 10, 0}};
    for (const Case& c : cases) {
        // A harness for each case, so no balance, price or advice carries over.
        harness::Harness run{RegisterAllScenes};
        run.Load("MainScene");
        run.Step(2);
        auto& wallet = *run.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>();
        // Takes the cash to zero, so that advice paid in cash cannot compete with the diamond
        // kinds.
        run.engine().GetBus().Send("OnDicrementMoney", engine::Payload(wallet.totalMoney));
        run.engine().GetBus().Send("OnIncrementGold", engine::Payload(c.diamonds - wallet.TotalGold));
        run.Find("Upgrades/GoldUpgradeManager")->GetComponent<game::GoldUpGradeScript>()->upgradeCost[8] = c.row8Price;
        auto& advisor = *run.Find("Managers/Advisor")->GetComponent<game::AdvisorScript>();
        // Called directly, which leaves out the tip button and its video.
        advisor.OnShowTip();
        // Kinds count from 1 and kWords from 0, so kind 5 is kWords[4]. Kind 0 has no word; the
        // popup and OnCheckCanAdvise decide that case.
        const std::string expected = c.kind == 0 ? "" : game::AdvisorScript::kWords[c.kind - 1];
        EXPECT_EQ(c.kind == 0 ? "" : advisor.typeUpgrade, expected) << c.diamonds << " " << c.row8Price;
        EXPECT_EQ(run.Active(kNoAdvice), c.kind == 0) << c.diamonds;
        EXPECT_EQ(advisor.OnCheckCanAdvise(), c.kind != 0) << c.diamonds;
        if (c.kind == 5) {
            EXPECT_EQ(advisor.numberOfUpgrade, 8.0);
        }
    }
}

TEST_F(AdvisorTest, EachKindSendsItsMessages) {
    struct Case {
        const char* word;
        std::vector<std::string> sent;
    };
    // Each case runs with numberOfUpgrade at 3.7. Upgrade passes it on whole; HireManager and
    // UpgradeChips cut it to the int 3, where rounding would give 4. Unlock and UpgradeOffline
    // send fixed amounts, and an unknown word sends none of these messages.
    const Case cases[] = {
        {"Upgrade", {"OnAdvisorUpgradeMiner:double:3.7"}},   {"Unlock", {"OnAdvisorUnlockMiner:double:1"}},
        {"HireManager", {"OnHiremanagerFromAdvisor:int:3"}}, {"UpgradeOffline", {"OnBoostWithGold:double:5", "OnDicrementGold:double:10"}},
        {"UpgradeChips", {"OnUpgradeAdviser:int:3"}},        {"Nothing", {}},
    };
    Start();
    // Covers the 10 diamonds that the UpgradeOffline case spends.
    SetDiamonds(20);
    for (const Case& c : cases) {
        Advisor().typeUpgrade = c.word;
        Advisor().genStringToUpgrade = "Miner";
        Advisor().numberOfUpgrade = 3.7;
        h.bus().Clear();
        Advisor().OnUpgrade();
        std::vector<std::string> sent;
        for (const auto& r : h.bus().sent()) {
            // Other traffic on the bus, such as button sounds or displays, would upset the exact
            // comparison, so only these types are kept, in sending order.
            if (r.type.rfind("OnAdvisor", 0) == 0 || r.type == "OnHiremanagerFromAdvisor" || r.type == "OnBoostWithGold" ||
                r.type == "OnDicrementGold" || r.type == "OnUpgradeAdviser") {
                sent.push_back(r.type + ":" + r.payload.ToString());
            }
        }
        EXPECT_EQ(sent, c.sent) << c.word;
    }
}

TEST_F(AdvisorTest, TheGoldBoostIsRefusedWhenTheDiamondsWentSinceTheTip) {
    Start();
    Send("OnDicrementMoney", Wallet().totalMoney);
    SetDiamonds(10);
    // Puts row 8 out of reach of 10 diamonds, which leaves the boost as the advice.
    Gold().upgradeCost[8] = 20;
    Advisor().OnShowTip();
    ASSERT_EQ(Advisor().typeUpgrade, "UpgradeOffline");
    // One short of the boost's price after the advice was chosen, so OnUpgrade has to check the
    // balance again when it buys.
    SetDiamonds(9);
    h.bus().Clear();
    Advisor().OnUpgrade();
    EXPECT_EQ(h.bus().Count("OnBoostWithGold"), 0u);
    EXPECT_EQ(h.bus().Count("OnDicrementGold"), 0u);
    // An assertion that stops the test, because the next line dereferences the result.
    ASSERT_NE(h.bus().Last("PopButton"), nullptr);
    EXPECT_EQ(h.bus().Last("PopButton")->payload.AsInt(), 2);
    EXPECT_EQ(Wallet().TotalGold, 9.0);
}

TEST_F(AdvisorTest, AMilestoneIndexPastItsListMakesNoCandidate) {
    Start();
    SetCash(500);
    EXPECT_NE(Advisor().ComputeAll()[0].cost, 0.0);
    // Written straight to the store with no frame in between, so ComputeAll has to pick up the
    // index when called. A cost of 0 stands for no candidate.
    h.store().Save("btnName_Miner?tag=Unlocked", int32_t{999});
    EXPECT_EQ(Advisor().ComputeAll()[0].cost, 0.0);
}

TEST_F(AdvisorTest, ATipStopsTheBlinkingAndTheNextTestStartsItAgain) {
    Start();
    SetCash(500);
    h.StepSeconds(3.1f);
    EXPECT_TRUE(Checker().hasAdvise);
    ASSERT_TRUE(h.Click(kTipBtn));
    // No frame runs after the click, so the flag has to drop within the click itself. The cash is
    // still unspent, which lets a later check raise it again.
    EXPECT_FALSE(Checker().hasAdvise);
    h.StepSeconds(5.1f);
    EXPECT_TRUE(Checker().hasAdvise);
}

}  // namespace

}  // namespace scenes_test
