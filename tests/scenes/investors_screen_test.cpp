// The investors screen of "MainScene" and the prestige reset, played through the harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_traversal.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/economy/manager_btn_script.h"
#include "game/economy/money_manager.h"
#include "game/economy/time_manager.h"
#include "game/progression/investor_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// Paths are object names joined by slashes. In the portrait copy the panel and the dialogs
// directly beneath it end in "Port", while names deeper down, such as Window or ClaimBtn, are the
// same in both copies.
constexpr const char* kCash = "CanvasLandscape/TopBar/Cash/Row/Value";
constexpr const char* kPanel = "InvestorsScreen/LandScape/InvestorsPanel";
constexpr const char* kPanelPort = "InvestorsScreen/Portrait/InvestorsPanelPort";

// Googletest builds a new fixture for each test, so no test starts from another's harness. The
// harness starts without a scene, and the accessors look objects up by path, so a test must call
// Load before it uses them.
struct InvestorsScreenTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    game::InvestorManager& Ledger() { return h.Component<game::InvestorManager>("Managers/InvestorManager"); }
    game::MoneyManager& Wallet() { return h.Component<game::MoneyManager>("Managers/MoneyManager"); }
    game::GeneratorScript& Card(const std::string& code) { return h.Component<game::GeneratorScript>("Generators/LandScape/" + code); }
    std::string Land(const std::string& code, const std::string& path) { return "Generators/LandScape/" + code + "/" + path; }
    // As the main menu opens a screen.
    void OpenScreen(int number) { h.Component<game::GameManager>("Managers/GameManager").OnShowScreen(number); }
    // Takes the same message a card's payout sends, so the money reaches the wallet by its usual
    // route. The reset test later reads the last message of this type to learn what one cycle
    // paid.
    void Earn(double cash) { h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(cash)); }
};

TEST_F(InvestorsScreenTest, BothCopiesExistHiddenAndTheMainMenuOpensThem) {
    h.Load("MainScene");
    game::InvestorManager& ledger = Ledger();
    EXPECT_FALSE(h.Active(kPanel));
    EXPECT_FALSE(h.Active(kPanelPort));
    for (const auto* copies : {&ledger.ClaimChipsPopup, &ledger.ClaimWithChipsPopup, &ledger.OnShowNotEnoughGold, &ledger.ClaimAdsPopup,
                               &ledger.ClaimAdsPopupGet}) {
        // ASSERT and not EXPECT, because the lines below index these lists at 0 and 1 and would
        // read past the end of a shorter one.
        ASSERT_EQ(copies->size(), 2u);
        for (const auto& copy : *copies) {
            // A null copy ends the test here, before it is dereferenced. The next check asks for
            // the dialog's own flag, since the panel around it is hidden and says nothing about
            // the dialog.
            ASSERT_NE(copy.Get(), nullptr);
            EXPECT_FALSE(copy->activeSelf());
        }
    }
    // The ledger finds its texts and the offer's buttons by the names and places it knows.
    EXPECT_NE(ledger.ClaimChipsPopup[1]->Find("Info/EnjoyText"), nullptr);
    EXPECT_NE(ledger.ClaimAdsPopup[0]->Find("InvestorsYesNoBg/GodfatherGet"), nullptr);
    // These two buttons are reached by position: the second child of the popup, then its third and
    // fifth children. A sibling inserted before them shifts the indices, even though each name
    // stays right.
    EXPECT_EQ(ledger.ClaimAdsPopup[1]->Child(size_t{1})->Child(size_t{2})->name(), "WatchBtn");
    EXPECT_EQ(ledger.ClaimAdsPopup[1]->Child(size_t{1})->Child(size_t{4})->name(), "CloseBtn");
    EXPECT_NE(ledger.ClaimAdsPopupGet[0]->Find("InvestorsYesNoBg/GodfatherGet"), nullptr);
    EXPECT_TRUE(h.Component<engine::Canvas>("InvestorsScreen/LandScape").enabled());
    EXPECT_FALSE(h.Component<engine::Canvas>("InvestorsScreen/Portrait").enabled());

    OpenScreen(7);
    EXPECT_TRUE(h.Active(kPanel));
    // Active goes by the objects and not by their canvas: the portrait canvas was just found
    // disabled, yet its panel counts as active once the screen is open.
    EXPECT_TRUE(h.Active(kPanelPort));
    EXPECT_EQ(h.Text(std::string(kPanel) + "/Window/Window/Body/Bonus/Value"), "2%");
    // Closing from the portrait copy and then looking at the landscape one shows that both copies
    // follow a single state.
    ASSERT_TRUE(h.Click(std::string(kPanelPort) + "/Window/Window/Close"));
    EXPECT_FALSE(h.Active(kPanel));
}

TEST_F(InvestorsScreenTest, ClaimWithNothingPendingShowsTheNoInvestorPopup) {
    h.Load("MainScene");
    OpenScreen(7);
    ASSERT_TRUE(h.Click(std::string(kPanelPort) + "/Window/Window/Body/ClaimBtn"));
    // Nothing has been earned, so the claim leads here and not to ClaimChoice. One click on one
    // copy has to raise the popup in both.
    EXPECT_TRUE(h.Active(std::string(kPanel) + "/NoInvestor"));
    EXPECT_TRUE(h.Active(std::string(kPanelPort) + "/NoInvestorPort"));
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/NoInvestor/Window/OkBtn"));
    EXPECT_FALSE(h.Active(std::string(kPanel) + "/NoInvestor"));
}

// The whole game as a player meets it: earn, claim with a reset, and find the cards back at
// their first level, the first one paying its new base profit.
TEST_F(InvestorsScreenTest, EarnClaimWithResetAndTheCardsStartAgainWithTheNewBaseProfit) {
    h.Load("MainScene");
    h.Step(2);
    // A run: a big payday, levels on the first card, the second card unlocked, a manager and a
    // permanent multiplier bought, the ad boost running.
    Earn(1e15);
    h.Step(2);
    ASSERT_TRUE(h.Click(Land("Miner", "upBtn")));
    ASSERT_TRUE(h.Click(Land("ETH", "lockObj")));
    h.StepSeconds(1.1f);
    OpenScreen(1);
    ASSERT_TRUE(h.Click("ManagersScreen/LandScape/ManagersPanel/Window/Window/Body/Lists/Managers/Scroll/Content/Manager1/HireBtn"));
    ASSERT_TRUE(h.Click("ManagersScreen/LandScape/ManagersPanel/Window/Window/Close"));
    // The multiplier and the ad boost are started by message and not by a click, because this test
    // needs their effect on the profit and not their purchase.
    h.engine().GetBus().Send("OnPermanentMultiplier", engine::Payload(2.0));
    h.engine().GetBus().Send("OnStartAdMultiplierTime", engine::Payload(0));
    h.StepSeconds(0.6f);
    EXPECT_EQ(Card("Miner").levelItem, 2);
    EXPECT_TRUE(Card("ETH").isActiveGen);
    EXPECT_TRUE(Card("ETH").hasManagerGen);
    // Taken before the claim: the reset has to empty totalMoney but leave the lifetime earnings
    // and the diamonds exactly as they are here.
    const double lifetime = Wallet().lifeTimeEarnings;
    const double diamonds = Wallet().TotalGold;
    h.StepSeconds(1.1f);  // the recount after the payday
    // The investors screen has not been opened yet, so the recount must write this text while the
    // panel is hidden.
    EXPECT_EQ(h.Text(std::string(kPanel) + "/Window/Window/Body/Pending/Value"), "150");

    OpenScreen(7);
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/Window/Window/Body/ClaimBtn"));
    ASSERT_TRUE(h.Active(std::string(kPanel) + "/ClaimChoice"));
    EXPECT_EQ(h.Text(std::string(kPanel) + "/ClaimChoice/Info/EnjoyText"),
              "You have 150 Godfathers waiting to join and boost your profits!To claim them you will need to reset "
              "your progress or use your Diamonds. Choose wisely!");
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/ClaimChoice/Info/Buttons/ResetBtn"));
    ASSERT_TRUE(h.Active(std::string(kPanel) + "/ClaimAdsOffer"));
    // The bonus of 30 is a fifth of the 150 pending.
    EXPECT_EQ(h.Text(std::string(kPanel) + "/ClaimAdsOffer/InvestorsYesNoBg/GodfatherGet"),
              "Get 30 more Godfathers by Watching a quick Ad Now!");
    // This button claims without the ad, so the ledger must end at 150 and not at 180. The reset
    // is checked right after it, with no frame stepped in between.
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/ClaimAdsOffer/InvestorsYesNoBg/ClaimBtn"));

    // ⌊150 + 0 + 0 − 0⌋ × 2 % = 3 more per level on every card.
    EXPECT_DOUBLE_EQ(h.bus().Last("OnResetAllGenerator")->payload.AsDouble().value_or(-1.0), 3.0);
    // The first card falls back to level 1 and the second to level 0, locked. The 3 is added to
    // both starting values all the same: 1 + 3 = 4 and 45 + 3 = 48.
    EXPECT_EQ(Card("Miner").levelItem, 1);
    EXPECT_DOUBLE_EQ(Card("Miner").basicCost, 1.0 + 3.0);
    // The save has to agree with the card in memory, here 4 at level 1, or the profit from before
    // the reset would stay on disk.
    EXPECT_DOUBLE_EQ(h.store().Load("btnName_Miner?tag=Amount", 0.0), 4.0);
    EXPECT_FALSE(Card("ETH").isActiveGen);
    EXPECT_EQ(Card("ETH").levelItem, 0);
    EXPECT_DOUBLE_EQ(Card("ETH").basicCost, 45.0 + 3.0);
    EXPECT_FALSE(Card("ETH").hasManagerGen);
    EXPECT_EQ(Wallet().totalMoney, 0.0);
    EXPECT_EQ(Wallet().lifeTimeEarnings, lifetime);
    EXPECT_EQ(Wallet().TotalGold, diamonds);
    EXPECT_EQ(Ledger().TotalAngel, 150.0);
    // From here on come the things a reset must keep: the bought multiplier and the running ad
    // boost. The payout at the end depends on both.
    EXPECT_EQ(Card("Miner").permanentMultiplier, 2.0);
    EXPECT_TRUE(h.Component<game::TimeManager>("TimeManager").adMultiplierStatus);
    EXPECT_FALSE(h.Active(std::string(kPanel) + "/ClaimChoice"));
    h.StepSeconds(1.1f);
    EXPECT_TRUE(h.Find("ManagersScreen/LandScape/ManagersPanel/Window/Window/Body/Lists/Managers/Scroll/Content/Manager1")->activeSelf())
        << "the manager can be hired again";

    // One cycle of the first card now pays its new base profit with the multipliers that stayed:
    // (ad boost 2 + permanent 2) × 4 × level 1.
    ASSERT_TRUE(h.Click(Land("Miner", "buyBtn")));
    // The time covers one cycle and not two. The wallet was emptied by the reset, so $16 in the
    // top bar also shows that exactly one payout arrived.
    h.StepSeconds(1.2f);
    EXPECT_DOUBLE_EQ(h.bus().Last("OnIncrementMoney")->payload.AsDouble().value_or(-1.0), 16.0);
    EXPECT_EQ(h.Text(kCash), "$16");
}

TEST_F(InvestorsScreenTest, TheDiamondClaimNamesItsPriceOnTheChoiceAndInTheConfirmation) {
    h.Load("MainScene");
    h.Step(2);
    Earn(1e15);
    h.StepSeconds(1.1f);
    OpenScreen(7);
    // Read before the claim, so that the price can be checked as a difference, whatever number of
    // diamonds the wallet starts with.
    const double diamonds = Wallet().TotalGold;
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/Window/Window/Body/ClaimBtn"));
    for (const std::string& choice : {std::string(kPanel) + "/ClaimChoice", std::string(kPanelPort) + "/ClaimChoicePort"}) {
        EXPECT_EQ(h.Text(choice + "/Info/Buttons/DiamondsBtn/Text"), "\U0001F48E 20 Diamonds") << choice;
    }
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/ClaimChoice/Info/Buttons/DiamondsBtn"));
    ASSERT_TRUE(h.Active(std::string(kPanel) + "/ClaimWithDiamonds"));
    EXPECT_EQ(h.Text(std::string(kPanel) + "/ClaimWithDiamonds/Window/Price"), "This claim costs 20 Diamonds.");
    EXPECT_EQ(h.Text(std::string(kPanelPort) + "/ClaimWithDiamondsPort/Window/Price"), "This claim costs 20 Diamonds.");
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/ClaimWithDiamonds/Window/Buttons/YesBtn"));
    EXPECT_DOUBLE_EQ(Wallet().TotalGold, diamonds - 20.0) << "the price named is the price taken";

    // Another entry to the same confirmation names its own price.
    Earn(3e15);
    h.StepSeconds(1.1f);
    // Sent without going through ClaimChoice. A price of 3, unlike the 20 seen before, shows that
    // the confirmation takes its text from the message and does not keep the last price.
    h.engine().GetBus().Send("OnClaimWithNoReset", engine::Payload(3.0));
    EXPECT_EQ(h.Text(std::string(kPanel) + "/ClaimWithDiamonds/Window/Price"), "This claim costs 3 Diamonds.");
}

TEST_F(InvestorsScreenTest, EachClaimDialogKeepsItsHeaderInsideItsOwnWindowClearOfTheScreenTitle) {
    struct Case {
        engine::Orientation orientation;
        const char* panel;
        const char* port;
    };
    const Case cases[] = {{engine::Orientation::LandscapeLeft, kPanel, ""}, {engine::Orientation::Portrait, kPanelPort, "Port"}};
    for (const Case& c : cases) {
        // Each case gets a harness of its own, and the orientation is set before the load, so the
        // scene comes up in that shape and not by a turn.
        harness::Harness run{RegisterAllScenes};
        run.engine().GetDevice().SetOrientation(c.orientation);
        run.Load("MainScene");
        run.Component<game::GameManager>("Managers/GameManager").OnShowScreen(7);
        run.Step();
        const auto title = engine::UiTraversal::Find(run.engine(), *run.Find(std::string(c.panel) + "/Window/Window/Title"));
        // Find gives a value that tests false when the element is not found, so its rect may be
        // read only after this check.
        ASSERT_TRUE(title);
        for (const char* dialog :
             {"NoInvestor", "ClaimChoice", "ClaimWithDiamonds", "NotEnoughDiamonds", "ClaimAdsOffer", "ClaimedGodfathers"}) {
            const std::string path = std::string(c.panel) + "/" + dialog + c.port;
            SCOPED_TRACE(path);
            // The dialog is switched on directly, past the claim flow, and off again at the end of
            // the round, so that each one is measured alone.
            run.Find(path)->SetActive(true);
            const auto frame = engine::UiTraversal::Find(run.engine(), *run.Find(path + "/Header"));
            const auto glyph = engine::UiTraversal::Find(run.engine(), *run.Find(path + "/Header/Glyph"));
            // The window is taken by position because its name differs between dialogs: Info in
            // ClaimChoice, Window in ClaimWithDiamonds, InvestorsYesNoBg in ClaimAdsOffer.
            const auto window = engine::UiTraversal::Find(run.engine(), *run.Find(path)->Child(size_t{1}));
            ASSERT_TRUE(frame && glyph && window);
            // The overlap equals the glyph only if the glyph lies wholly inside. A glyph from 10
            // to 30 in a frame from 0 to 20 would leave 10 to 20 and fail.
            EXPECT_EQ(glyph->rect.Intersect(frame->rect), glyph->rect) << "the glyph sits inside the dialog";
            EXPECT_TRUE(glyph->rect.Intersect(window->rect).Empty()) << "above the dialog's contents";
            EXPECT_TRUE(glyph->rect.Intersect(title->rect).Empty()) << "clear of the screen's title beneath";
            run.Find(path)->SetActive(false);
        }
    }
}

}  // namespace

}  // namespace scenes_test
