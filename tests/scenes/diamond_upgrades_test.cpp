// The diamond-upgrade list of "MainScene", played through the harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/save_keys.h"
#include "game/economy/game_manager.h"
#include "game/economy/money_manager.h"
#include "game/progression/gold_up_grade_script.h"
#include "game/progression/investor_manager.h"
#include "game/services/shop_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

constexpr int kUpgradesScreen = 3;
// The prefix ends in a slash, so "Card" and the row number are appended directly.
constexpr const char* kTab = "UpgradesScreen/LandScape/UpgradesPanel/Window/Window/Body/TabArea/DiamondUpgrades/Scroll/Content/";
constexpr const char* kTabPort = "UpgradesScreen/Portrait/UpgradesPanelPort/Window/Window/Body/TabArea/DiamondUpgrades/Scroll/Content/";

// The helpers cover the whole path of a purchase: Diamonds sets the balance, OpenTab brings the
// cards on screen, and Sent reduces the recorded bus traffic to comparable strings.
struct DiamondUpgradesTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    game::GoldUpGradeScript& List() { return h.Component<game::GoldUpGradeScript>("Upgrades/GoldUpgradeManager"); }
    game::MoneyManager& Wallet() { return h.Component<game::MoneyManager>("Managers/MoneyManager"); }
    // OnIncrementGold adds to the balance, so the difference is sent to reach an exact amount:
    // holding 20, Diamonds(0) sends -20.
    void Diamonds(double d) { h.engine().GetBus().Send("OnIncrementGold", engine::Payload(d - Wallet().TotalGold)); }
    // The raw text, colour tags included.
    std::string Raw(const std::string& path) { return h.Component<engine::Text>(path).text(); }
    void OpenTab() {
        auto& gm = h.Component<game::GameManager>("Managers/GameManager");
        gm.OnShowScreen(kUpgradesScreen);
        // The screen has to be shown first; switching to tab 2 then brings up the diamond list
        // within it.
        gm.OnSwitchScreen(2);
    }
    std::string Card(int row) { return std::string(kTab) + "Card" + std::to_string(row); }
    engine::Color BuyColour(int row) { return h.Component<engine::Image>(Card(row) + "/BuyBtn").color(); }
    // What the list sent, by type and payload, leaving out what other features send on their own.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& r : h.bus().sent()) {
            if (r.type == "PopButton" || r.type == "OnTimeWarpGoldUpgrade" || r.type == "OnAddPermanentMultiplierShop" ||
                r.type == "OnClaimWithNoReset") {
                // The part after the first colon of the payload's text is kept. Without a colon,
                // find gives npos, npos + 1 wraps to 0, and the whole text stays.
                out.push_back(r.type + ":" + r.payload.ToString().substr(r.payload.ToString().find(':') + 1));
            }
        }
        return out;
    }
};

TEST_F(DiamondUpgradesTest, EveryRowHasACardInBothCopiesAndOnlyRowsWithAReceiverShow) {
    h.Load("MainScene");
    h.Step(2);
    ASSERT_EQ(List().GoldUpgradeObject.size(), 19u);
    ASSERT_EQ(List().GoldUpgradeObjectPort.size(), 19u);
    for (int row = 0; row < 19; ++row) {
        // Nine of the 19 rows show. The hidden ones keep their cards and names, so a row number
        // stays valid as an index into the lists.
        const bool shown = row >= 2 && row <= 10;
        for (const char* tab : {kTab, kTabPort}) {
            const std::string card = std::string(tab) + "Card" + std::to_string(row);
            EXPECT_EQ(h.Find(card)->activeSelf(), shown) << card;
            EXPECT_EQ(h.Text(card + "/Black/Text01"), List().nameUpgradeString[static_cast<size_t>(row)]) << card;
        }
    }
    // The price is compared as raw text because the colour tag and the leading space belong to it.
    EXPECT_EQ(Raw(Card(6) + "/BuyBtn/Text02"), " <#fff200>1,200</color> Diamonds");
    EXPECT_EQ(Raw(Card(7) + "/Black/Text02"), "Immediately claim your pending\u00A0Tycoon Investors\u00A0without having to reset.");
    // The trailing spaces are part of the text, so trimming the table would be noticed here.
    EXPECT_EQ(List().nameUpgradeStringDiscript[11].back(), ' ');
    EXPECT_EQ(List().nameUpgradeStringDiscript[13].back(), ' ');
}

TEST_F(DiamondUpgradesTest, PricesFollowTheDeviceCulture) {
    // The culture is set before the load, so the price texts are built with it: 1,200 becomes
    // 1.200.
    h.engine().GetDevice().SetCulture(engine::Culture::German());
    h.Load("MainScene");
    h.Step(2);
    EXPECT_EQ(Raw(Card(6) + "/BuyBtn/Text02"), " <#fff200>1.200</color> Diamonds");
}

TEST_F(DiamondUpgradesTest, TwentyDiamondsAffordRowsZeroTwoSevenAndEight) {
    h.Load("MainScene");
    Diamonds(20);
    // Affordability is looked at once a second, so 1.2 seconds include a look at the new balance.
    h.StepSeconds(1.2f);
    for (int row = 0; row < 19; ++row) {
        // Row 0 is coloured as affordable although its card is hidden: the colours follow the
        // balance, not what shows.
        const bool affordable = row == 0 || row == 2 || row == 7 || row == 8;
        EXPECT_EQ(BuyColour(row), affordable ? List().availToBuy : List().notAvailToBuy) << row;
        const auto* port = &h.Component<engine::Image>(std::string(kTabPort) + "Card" + std::to_string(row) + "/BuyBtn");
        EXPECT_EQ(port->color(), BuyColour(row)) << row;
    }
}

size_t Badge13(const harness::BusRecorder& bus, const char* type) {
    size_t n = 0;
    // The message type is shared by other badges; 13 is the payload that belongs to this list.
    for (const auto& r : bus.Sent(type)) n += r.payload.AsInt() == 13 ? 1 : 0;
    return n;
}

TEST_F(DiamondUpgradesTest, TheBadgeLightsOncePerChangeAndGoesOutEverySecondWhileNothingIsAffordable) {
    h.Load("MainScene");
    Diamonds(0);
    h.bus().Clear();
    // In 3.1 seconds three of the once-a-second checks fall, which gives the three messages
    // counted below.
    h.StepSeconds(3.1f);
    EXPECT_EQ(Badge13(h.bus(), "OnTriggerMenuNotifyOff"), 3u);
    EXPECT_EQ(Badge13(h.bus(), "OnTriggerMenuNotifyOn"), 0u);
    Diamonds(20);
    // Clearing after the balance change leaves just the next check's messages to be counted.
    h.bus().Clear();
    h.StepSeconds(1.0f);
    // Rows 2, 7 and 8 turned affordable while shown; row 0 is hidden.
    EXPECT_EQ(Badge13(h.bus(), "OnTriggerMenuNotifyOn"), 3u);
    h.bus().Clear();
    // Two more checks pass with the balance unchanged: nothing turns affordable, so no On is sent,
    // and something is affordable, so no Off is sent either.
    h.StepSeconds(2.1f);
    EXPECT_EQ(Badge13(h.bus(), "OnTriggerMenuNotifyOn"), 0u);
    EXPECT_EQ(Badge13(h.bus(), "OnTriggerMenuNotifyOff"), 0u);
}

TEST_F(DiamondUpgradesTest, CardsAffordableWhenTheListComesUpDoNotLightTheBadge) {
    // The balance is saved before the load, so the cards are affordable from the first look. There
    // is no change to report, yet the button colour must still be right.
    h.store().Save(game::save_keys::TotalGold, 20.0);
    h.Load("MainScene");
    h.StepSeconds(2.1f);
    EXPECT_EQ(Badge13(h.bus(), "OnTriggerMenuNotifyOn"), 0u);
    EXPECT_EQ(BuyColour(2), List().availToBuy);
}

TEST_F(DiamondUpgradesTest, APurchasePassesOnByTheRowsActionWord) {
    struct Case {
        int row;
        std::vector<std::string> sent;
    };
    // PopButton carries 1 for an accepted press and 2 for a refused one. In "[3,20]" the first
    // number is the factor and the second the price, as the confirmation test bears out.
    const Case cases[] = {
        {2, {"PopButton:1", "OnAddPermanentMultiplierShop:[3,20]"}},
        {8, {"PopButton:1", "OnTimeWarpGoldUpgrade:0"}},
        {0, {"PopButton:1"}},  // no action word: a click and nothing more
        {3, {"PopButton:2"}},  // 50 diamonds: refused
        {19, {}},              // past the list: nothing at all
        {-1, {}},
    };
    h.Load("MainScene");
    h.Step(2);
    OpenTab();
    // One top-up serves all cases, since passing a purchase on does not spend anything.
    Diamonds(20);
    for (const Case& c : cases) {
        for (const bool byAdvisor : {false, true}) {
            h.bus().Clear();
            if (byAdvisor) {
                h.engine().GetBus().Send("OnUpgradeAdviser", engine::Payload(c.row));
            } else if (c.row >= 2 && c.row <= 10) {
                // Rows 2 to 10 have visible cards and take a real click. Hidden or out-of-range
                // rows cannot be clicked, so those call the handler directly.
                ASSERT_TRUE(h.Click(Card(c.row) + "/BuyBtn"));
            } else {
                List().OnUpProfit(c.row);
            }
            std::vector<std::string> sent = Sent();
            // The shop answers a passed purchase with clicks of its own.
            if (sent.size() > c.sent.size()) sent.resize(c.sent.size());
            // The trim cuts from the end, so the first messages are compared in order; one that is
            // missing leaves the list short and fails.
            EXPECT_EQ(sent, c.sent) << c.row << (byAdvisor ? " by the advisor" : " by a tap");
        }
    }
    EXPECT_EQ(Wallet().TotalGold, 20.0);  // nothing is taken here
}

TEST_F(DiamondUpgradesTest, TheShopPaysAPassedMultiplierAfterItsConfirmation) {
    h.Load("MainScene");
    h.Step(2);
    Diamonds(20);
    OpenTab();
    ASSERT_TRUE(h.Click(Card(2) + "/BuyBtn"));
    auto& shop = h.Component<game::ShopManager>("Managers/ShopManager");
    // Emptying the recorder here ensures that the multiplier found below was sent by the
    // confirmation and not by the click.
    h.bus().Clear();
    shop.OnConfirmBuyWarp(0);
    ASSERT_NE(h.bus().Last("OnPermanentMultiplier"), nullptr);
    EXPECT_EQ(h.bus().Last("OnPermanentMultiplier")->payload.AsDouble(), 3.0);
    // The price of 20 is taken at this point, on confirmation, and leaves 20 - 20 = 0.
    EXPECT_EQ(Wallet().TotalGold, 0.0);
}

TEST_F(DiamondUpgradesTest, TheClaimRowOpensTheClaimsConfirmation) {
    h.Load("MainScene");
    h.Step(2);
    // A large sum is earned and given two seconds before the click, so that there are investors to
    // claim.
    h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(4e15));
    h.StepSeconds(2.0f);
    Diamonds(20);
    h.bus().Clear();
    OpenTab();
    ASSERT_TRUE(h.Click(Card(7) + "/BuyBtn"));
    ASSERT_NE(h.bus().Last("OnClaimWithNoReset"), nullptr);
    EXPECT_EQ(h.bus().Last("OnClaimWithNoReset")->payload.AsDouble(), 20.0);
    const auto& ledger = h.Component<game::InvestorManager>("Managers/InvestorManager");
    // The list is checked before index 0 is read, as indexing an empty vector is undefined.
    ASSERT_FALSE(ledger.ClaimWithChipsPopup.empty());
    EXPECT_TRUE(ledger.ClaimWithChipsPopup[0]->activeSelf());
}

}  // namespace

}  // namespace scenes_test
