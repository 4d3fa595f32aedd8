// The upgrade shops of "MainScene", played through the harness.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/progression/angel_up_grade_script.h"
#include "game/progression/up_grade_script.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// These paths carry no trailing slash because the tests append suffixes such as "/Empty" or
// "/Shop/BuyAllBtn/Face". The first two name the landscape and portrait copies of the same tab,
// which must stay in step.
constexpr const char* kCashTab = "UpgradesScreen/LandScape/UpgradesPanel/Window/Window/Body/TabArea/CashUpgrades";
constexpr const char* kCashTabPort = "UpgradesScreen/Portrait/UpgradesPanelPort/Window/Window/Body/TabArea/CashUpgrades";
constexpr const char* kAngelTab = "UpgradesScreen/LandScape/UpgradesPanel/Window/Window/Body/TabArea/InvestorUpgrades";
constexpr const char* kInvestors = "InvestorsScreen/LandScape/InvestorsPanel";

// Each test gets its own harness with every scene registered. The accessors look their component
// up again on each call, so a world has to be loaded before one is used.
struct UpgradeShopsTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    game::UpGradeScript& Cash() { return h.Component<game::UpGradeScript>("Upgrades/CashUpgradeManager"); }
    game::AngelUpGradeScript& Angel() { return h.Component<game::AngelUpGradeScript>("Upgrades/AngelUpgradeManager"); }
    game::GeneratorScript& Card(const std::string& code) { return h.Component<game::GeneratorScript>("Generators/LandScape/" + code); }
    // Money arrives through the bus as a double payload, the same event that the purchases in
    // these tests are paid from.
    void Earn(double cash) { h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(cash)); }
    // Shown by its own flag; the screen around it may be closed.
    bool Shown(const std::string& path) { return h.Find(path)->activeSelf(); }
};

TEST_F(UpgradeShopsTest, EveryRowHasACardInBothCopiesAndTheBuyAllButtonsWaitGreyed) {
    h.Load("MainScene");
    EXPECT_EQ(Cash().CashUpgradeObject.size(), 502u);
    EXPECT_EQ(Cash().CashUpgradeObjectPort.size(), 502u);
    EXPECT_EQ(Angel().AngelUpgradeObject.size(), 194u);
    EXPECT_EQ(Angel().AngelUpgradeObjectPort.size(), 194u);
    for (const char* tab : {kCashTab, kCashTabPort, kAngelTab}) {
        EXPECT_FALSE(Shown(std::string(tab) + "/Empty")) << tab;
        EXPECT_FALSE(h.Component<engine::Button>(std::string(tab) + "/Shop/BuyAllBtn/Face").interactable()) << tab;
    }
    // Card visibility is read after a little more than a second of stepped time, while the card
    // counts above are already right straight after the load.
    h.StepSeconds(1.1f);
    // The first ten unbought rows show.
    const std::string content = std::string(kCashTab) + "/Shop/Scroll/Content/";
    // Card names count from zero, so Card9 is the tenth row and Card10 the eleventh. The hidden
    // eleventh card still has its text filled in, as the last check of this test shows.
    EXPECT_TRUE(Shown(content + "Card9"));
    EXPECT_FALSE(Shown(content + "Card10"));
    EXPECT_EQ(h.Text(content + "Card0/Black/Text01"), "Shoeshine Stand Profits x3");
    EXPECT_EQ(h.Text(content + "Card10/Black/Text01"), "All Profits x3");
}

// Stands outside the fixture because it needs a new harness for each world, so nothing saved or
// shown in one world reaches the next.
TEST(UpgradeShopsWorlds, EachWorldSellsItsOwnTables) {
    struct Case {
        const char* world;
        size_t cash, investor;
    };
    for (const Case& c : {Case{"Las Vegas", 295, 151}, Case{"Chicago", 132, 84}}) {
        harness::Harness h{RegisterAllScenes};
        h.Load(c.world);
        h.StepSeconds(1.2f);
        auto& cash = h.Component<game::UpGradeScript>("Upgrades/CashUpgradeManager");
        auto& angel = h.Component<game::AngelUpGradeScript>("Upgrades/AngelUpgradeManager");
        EXPECT_EQ(cash.CashUpgradeObjectPort.size(), c.cash) << c.world;
        // The cost list and the card list must have the same length, since row i of the table
        // belongs to card i. A mismatch would leave cards without a price or prices without a
        // card.
        EXPECT_EQ(cash.upgradeCost.size(), c.cash) << c.world;
        EXPECT_EQ(angel.AngelUpgradeObject.size(), c.investor) << c.world;
        // The limit of ten shown rows holds whatever the size of the table: 295 rows in one world
        // and 132 in the other both give 10.
        EXPECT_EQ(cash.shownCount, 10u) << c.world;
        EXPECT_FALSE(h.Text(std::string(kCashTab) + "/Shop/Scroll/Content/Card0/Black/Text01").empty()) << c.world;
    }
}

TEST_F(UpgradeShopsTest, TheBadgeAndTheBuyAllLightWhenAnUpgradeTurnsAffordable) {
    h.Load("MainScene");
    h.StepSeconds(2.0f);
    auto& gm = h.Component<game::GameManager>("Managers/GameManager");
    EXPECT_FALSE(gm.hasAvailableToBuy());
    // 300,000 covers the first row at 250,000 but not the second at 500,000 as well. That is why
    // the buy-all price expected below is 250,000 and not a larger sum.
    Earn(300000);
    h.StepSeconds(1.0f);
    // Stops the test when the event was never sent, because the next line dereferences the
    // pointer.
    ASSERT_NE(h.bus().Last("OnTriggerMenuNotifyOn"), nullptr);
    EXPECT_EQ(h.bus().Last("OnTriggerMenuNotifyOn")->payload.AsInt(), 11);
    EXPECT_TRUE(Shown("MainScreen/LandScape/WorldView/Menu/Bar/Entries/Upgrades/Dot"));
    EXPECT_TRUE(gm.hasAvailableToBuy());
    EXPECT_TRUE(h.Component<engine::Button>(std::string(kCashTab) + "/Shop/BuyAllBtn/Face").interactable());
    EXPECT_EQ(h.Text(std::string(kCashTab) + "/Shop/BuyAllBtn/Label/Price"), "250,000");
}

TEST_F(UpgradeShopsTest, OnceUnlockedTheEasyBuyButtonsBuyTheNextCashUpgrade) {
    h.Load("MainScene");
    h.StepSeconds(1.2f);
    EXPECT_FALSE(Shown("MainScreen/LandScape/WorldView/EzBuyBtn"));
    // The easy-buy button stays hidden until this event arrives. It is sent before the money so
    // that the step below sees both the unlock and an affordable row.
    h.engine().GetBus().Send("OnShowEzBuyUpgrades", engine::Payload(0));
    Earn(300000);
    h.StepSeconds(1.0f);
    for (const char* button : {"MainScreen/LandScape/WorldView/EzBuyBtn", "MainScreen/Portrait/WorldViewPort/EzBuyBtnPort"}) {
        EXPECT_TRUE(Shown(button)) << button;
        EXPECT_EQ(h.Text(std::string(button) + "/Name/xMultiplier"), "x3") << button;
        EXPECT_EQ(h.Component<engine::Image>(std::string(button) + "/IconBg/Icon").sprite(), "\U0001F45E") << button;
    }
    ASSERT_TRUE(h.Click("MainScreen/LandScape/WorldView/EzBuyBtn/buyBTn"));
    // The save holds one flag per table row, so the front flag is the row just bought.
    EXPECT_EQ(h.store().Load("UpgradeList_MainScene", std::vector<bool>{}).front(), true);
    EXPECT_EQ(Card("Miner").upgradeMultipliers, 3.0);
    // The next target, 500,000, is out of reach: the button greys.
    h.StepSeconds(1.0f);
    // Buying row 0 leaves about 300,000 - 250,000 = 50,000, far below the next price, and one more
    // second is stepped before the button is read.
    EXPECT_FALSE(h.Component<engine::Button>("MainScreen/LandScape/WorldView/EzBuyBtn/buyBTn").interactable());
}

TEST_F(UpgradeShopsTest, AClaimWithResetClearsBothShops) {
    h.Load("MainScene");
    h.StepSeconds(1.2f);
    // Both currencies are made plentiful before buying, so the purchases below cannot fail for
    // want of funds and the test is about the reset alone.
    Earn(1e15);
    h.StepSeconds(1.0f);
    h.engine().GetBus().Send("OnIncrementAngel", engine::Payload(20000.0));
    Cash().OnUpProfit(0);
    Angel().OnUpProfit(0);
    // The investor purchase is driven by two calls in this order, the choice of the row and then
    // the acceptance. The cash purchase above needs one.
    Angel().OnAcceptSpendProgrammer();
    EXPECT_EQ(Cash().GenMultipliers[0], 3.0f);
    EXPECT_EQ(Angel().GenMultipliers[0], 3.0f);
    EXPECT_EQ(Card("Miner").upgradeMultipliers, 3.0);
    EXPECT_EQ(Card("Miner").angelMultiplier, 3.0);
    h.StepSeconds(1.1f);  // the recount after the payday

    h.Component<game::GameManager>("Managers/GameManager").OnShowScreen(7);
    // The claim passes through three buttons in turn: the claim itself, the choice to reset, and
    // the offer that follows. Each click is asserted because the next one depends on it.
    ASSERT_TRUE(h.Click(std::string(kInvestors) + "/Window/Window/Body/ClaimBtn"));
    ASSERT_TRUE(h.Click(std::string(kInvestors) + "/ClaimChoice/Info/Buttons/ResetBtn"));
    ASSERT_TRUE(h.Click(std::string(kInvestors) + "/ClaimAdsOffer/InvestorsYesNoBg/ClaimBtn"));
    // The empty default makes this strict: a deleted key would load as an empty list and fail. The
    // reset therefore has to save a full-length list with each flag false.
    EXPECT_EQ(h.store().Load("UpgradeList_MainScene", std::vector<bool>{}), std::vector<bool>(502, false));
    EXPECT_EQ(h.store().Load("AngelUpgradeList_MainScene", std::vector<bool>{}), std::vector<bool>(194, false));
    // These are sums, so nothing bought means 0, whereas a card's own multiplier falls back to 1.
    // Taking the 0 over directly would wipe out the card's profit instead of leaving it unchanged.
    EXPECT_EQ(Cash().GenMultipliers[0], 0.0f);
    EXPECT_EQ(Angel().GenMultipliers[0], 0.0f);
    // The cards read the zero sums at their next profit computation.
    Card("Miner").OnEarningFunction(game::EarningCall::Update);
    EXPECT_EQ(Card("Miner").upgradeMultipliers, 1.0);
    EXPECT_EQ(Card("Miner").angelMultiplier, 1.0);
}

TEST(UpgradeShopsData, ABrokenTableIsLoggedWithItsFieldAndItsShopOffersNothing) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder,
    // and the removal below clears what an earlier run with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("idle-upgrades-data-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(fs::path(IDLE_SOURCE_DIR) / "data", folder, fs::copy_options::recursive);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the harness reads it. The text in the third cell, where a number belongs, is
    // what the log must name as cashupgradeEarth[0][2].
    std::ofstream(folder / "upgrades" / "cash.json") << R"({"cashupgradeEarth": [[250000, 0, "three"]]})";
    ::setenv("IDLE_DATA_DIR", folder.c_str(), 1);
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it must be replaced before that list goes
    // out of scope. The previous sink is kept for that.
    auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    {
        // The inner block destroys the harness first, while the sink, the environment variable and
        // the data folder are still in place. The cleanup below relies on that order.
        harness::Harness h{RegisterAllScenes};
        h.Load("MainScene");
        h.StepSeconds(2.0f);
        auto& cash = h.Component<game::UpGradeScript>("Upgrades/CashUpgradeManager");
        EXPECT_TRUE(cash.CashUpgradeObject.empty());
        EXPECT_TRUE(cash.upgradeCost.empty());
        EXPECT_TRUE(h.Find(std::string(kCashTab) + "/Empty")->activeSelf());
        // The other shop still sells.
        EXPECT_EQ(h.Component<game::AngelUpGradeScript>("Upgrades/AngelUpgradeManager").upgradeCost.size(), 194u);
    }
    engine::Log::SetSink(std::move(previous));
    ::unsetenv("IDLE_DATA_DIR");
    fs::remove_all(folder);
    bool named = false;
    for (const auto& line : lines) {
        // File name and field must appear in the same line; two separate lines with one each would
        // not count. Once a line matches, the flag stays true.
        named = named || (line.find("upgrades/cash.json") != std::string::npos && line.find("cashupgradeEarth[0][2]") != std::string::npos);
    }
    EXPECT_TRUE(named);
}

}  // namespace

}  // namespace scenes_test
