/*
 * Drives the wallet through bus messages and checks three views of each amount: the field in
 * memory, the saved entry and the text on screen. A message changes and saves the amount at once,
 * while the texts follow on a later step, so tests step before reading them. Further tests cover
 * reloading, amounts at the limits of a double, and number formatting. The last test checks the
 * built-in unit tables of MoneyUnitHandler on their own, without a wallet.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/economy/money_unit_handler.h"
#include "harness/harness.h"

namespace game_test {

namespace {

using game::MoneyManager;

// A world with only its wallet and the four head-up texts.
struct WalletTest : ::testing::Test {
    harness::Harness h;
    double sceneCash = 10.0;
    double sceneGold = 3.0;
    // Differs from the 1 that a new world must start with, so a wallet that kept the scene's value
    // would be noticed.
    int32_t sceneOpen = 7;

    WalletTest() {
        // Runs again on each load and always writes the same scene values, so after a restart a
        // different amount can only come from the store.
        h.Register("World", [this](engine::Scene& s) {
            auto& wallet = s.CreateObject("Managers").AddChild("MoneyManager").AddComponent<MoneyManager>();
            wallet.worldName = "Testland";
            wallet.totalMoney = sceneCash;
            wallet.TotalGold = sceneGold;
            wallet.seasonEarnings = 1.0;
            wallet.lifeTimeEarnings = 2.0;
            wallet.numGeneratorUnlocked = sceneOpen;
            // Entries run from 1e6 to 1e303 in steps of a thousand. Parsing the text gives the
            // double nearest to each power, without the error of repeated multiplication. From
            // 1e18 on, subtracting 1 is lost to rounding, so limit and divisor are equal there.
            for (int i = 0; i < 100; ++i) {
                const double power = std::stod("1e" + std::to_string(6 + 3 * i));
                wallet.millionsNumbers.push_back(power - 1.0);
                wallet.numberCounter.push_back(power);
                wallet.moneyUnit.push_back("Unit" + std::to_string(i));
            }
            auto& hud = s.CreateObject("Hud");
            wallet.TotalMoneyText = hud.AddChild("Cash").AddComponent<engine::Text>().GetHandle<engine::Text>();
            wallet.TotalMoneyTextPort = hud.AddChild("CashPort").AddComponent<engine::Text>().GetHandle<engine::Text>();
            wallet.TotalGoldText = hud.AddChild("Gold").AddComponent<engine::Text>().GetHandle<engine::Text>();
            wallet.TotalGoldTextPort = hud.AddChild("GoldPort").AddComponent<engine::Text>().GetHandle<engine::Text>();
        });
        h.Load("World");
    }

    MoneyManager& wallet() { return h.Component<MoneyManager>("Managers/MoneyManager"); }
    // Keeps the size tag that h.Text leaves out: "$10<size=18>" here is "$10" there.
    std::string Raw(const char* path) { return h.Component<engine::Text>(path).text(); }
    // The unlikely default makes a missing entry fail a comparison instead of passing as zero.
    double Saved(const std::string& key) { return h.store().Load(key, -999.0); }
    // Always sends a double, the type the wallet accepts; tests of other payload types have to use
    // the bus directly.
    void Send(const char* type, double value) { h.engine().GetBus().Send(type, engine::Payload(value)); }
};

TEST_F(WalletTest, FirstRunCreatesEveryEntryFromTheSceneValues) {
    EXPECT_EQ(Saved("TotalGold"), 3.0);
    EXPECT_EQ(Saved("TotalMoney_Testland"), 10.0);
    EXPECT_EQ(Saved("TotalSeasonEarning_Testland"), 1.0);
    EXPECT_EQ(Saved("TotalLifeTimeEarning_Testland"), 2.0);
    // A new world opens with one generator, whatever the scene holds.
    EXPECT_EQ(h.store().Load("TotalGeneratorOpen_Testland", -1), 1);
    EXPECT_EQ(wallet().numGeneratorUnlocked, 1);
    EXPECT_EQ(Raw("Hud/Cash"), "$10<size=18>");
    EXPECT_EQ(Raw("Hud/CashPort"), "$10<size=25>");
    EXPECT_EQ(Raw("Hud/Gold"), "3");
    EXPECT_EQ(Raw("Hud/GoldPort"), "3");
}

TEST_F(WalletTest, LaterRunsLoadTheSavedAmountsNotTheSceneValues) {
    Send("OnIncrementMoney", 90.0);
    Send("OnIncrementGold", 7.0);
    h.Restart();
    h.Load("World");
    // Each amount is the scene value plus the gain: 10 + 90 cash, 1 + 90 season, 2 + 90 lifetime
    // and 3 + 7 diamonds.
    EXPECT_EQ(wallet().totalMoney, 100.0);
    EXPECT_EQ(wallet().seasonEarnings, 91.0);
    EXPECT_EQ(wallet().lifeTimeEarnings, 92.0);
    EXPECT_EQ(wallet().TotalGold, 10.0);
    EXPECT_EQ(h.Text("Hud/Cash"), "$100");
}

TEST_F(WalletTest, EveryGainSavesAllThreeAmountsAndAsksForAnInvestorRecount) {
    // A gain of zero has to save and ask for a recount just like any other.
    for (double gain : {0.0, 12.5}) {
        h.bus().Clear();
        const double before = wallet().totalMoney;
        h.store().Save("TotalMoney_Testland", -1.0);  // shows the gain rewrote it
        Send("OnIncrementMoney", gain);
        EXPECT_EQ(Saved("TotalMoney_Testland"), before + gain);
        EXPECT_EQ(wallet().seasonEarnings, Saved("TotalSeasonEarning_Testland"));
        EXPECT_EQ(wallet().lifeTimeEarnings, Saved("TotalLifeTimeEarning_Testland"));
        ASSERT_EQ(h.bus().Count("OnCheckInvestors"), 1u) << gain;
        EXPECT_EQ(h.bus().Last("OnCheckInvestors")->payload, engine::Payload(wallet().seasonEarnings));
    }
    // Season is 1 + 0 + 12.5 and lifetime 2 + 0 + 12.5.
    EXPECT_EQ(wallet().seasonEarnings, 13.5);
    EXPECT_EQ(wallet().lifeTimeEarnings, 14.5);
}

TEST_F(WalletTest, EarningsAddToWhatIsSaved) {
    // Changes the entry behind the wallet's back. The result of 105 instead of 1 + 5 = 6 shows
    // that the saved value is read before the gain is added.
    h.store().Save("TotalSeasonEarning_Testland", 100.0);
    Send("OnIncrementMoney", 5.0);
    EXPECT_EQ(wallet().seasonEarnings, 105.0);
}

TEST_F(WalletTest, ACostBeyondTheCashLeavesANegativeAmountThatIsSavedAndShown) {
    Send("OnDicrementMoney", 15.0);
    EXPECT_EQ(wallet().totalMoney, -5.0);
    EXPECT_EQ(Saved("TotalMoney_Testland"), -5.0);
    // The text is redrawn during a step, so without this it would still show the old amount.
    h.Step();
    EXPECT_EQ(h.Text("Hud/Cash"), "$-5");
    Send("OnIncrementMoney", 2.0);
    EXPECT_EQ(wallet().totalMoney, -3.0);
    h.Step();
    EXPECT_EQ(h.Text("Hud/CashPort"), "$-3");
}

TEST_F(WalletTest, ResetZeroesCashAndSeasonAndKeepsLifetimeAndDiamonds) {
    // Brings cash to 50, season to 41 and lifetime to 42, so each amount can be told apart after
    // the reset.
    Send("OnIncrementMoney", 40.0);
    h.Step();
    h.engine().GetBus().Send("OnResetTotalMoney");
    EXPECT_EQ(Saved("TotalMoney_Testland"), 0.0);
    EXPECT_EQ(Saved("TotalSeasonEarning_Testland"), 0.0);
    EXPECT_EQ(wallet().lifeTimeEarnings, 42.0);
    EXPECT_EQ(wallet().TotalGold, 3.0);
    // The store already holds zero here, but the text keeps the old amount until the next step.
    EXPECT_EQ(h.Text("Hud/Cash"), "$50");
    h.Step();
    EXPECT_EQ(h.Text("Hud/Cash"), "$0");
}

TEST_F(WalletTest, CashTextPutsTheUnitInEachOrientationsSizeTag) {
    // Units start at one million, and whole results drop their decimals: 1000000 gives "$1" but
    // 2500000 gives "$2.50". The unit reads "Million" although the fixture's own table says
    // "Unit0", so the cash text does not take its names from that table.
    const std::vector<std::tuple<double, const char*, const char*>> cases = {
        {999999, "$999,999<size=18>", "$999,999<size=25>"},
        {1000000, "$1<size=18> Million", "$1<size=25> Million"},
        {2500000, "$2.50<size=18> Million", "$2.50<size=25> Million"},
        {12.004, "$12.00<size=18>", "$12.00<size=25>"},
    };
    for (const auto& [cash, landscape, portrait] : cases) {
        // Debits the difference to land on the wanted cash. The first pass debits 10 - 999999, a
        // negative cost, which raises the balance.
        Send("OnDicrementMoney", wallet().totalMoney - cash);
        h.Step();
        EXPECT_EQ(Raw("Hud/Cash"), landscape);
        EXPECT_EQ(Raw("Hud/CashPort"), portrait);
    }
    EXPECT_EQ(h.Text("Hud/Cash"), "$12.00");
}

TEST_F(WalletTest, EachDiamondChangeSendsOneReportAndRedrawsTheTable) {
    Send("OnIncrementGold", 2000000.0);
    Send("OnDicrementGold", 0.5);
    EXPECT_EQ(Saved("TotalGold"), 2000002.5);
    const auto reports = h.bus().Sent("OnGA_Report");
    ASSERT_EQ(reports.size(), 2u);
    // The report carries the device name and the new total in full, while the text on screen
    // shortens it to a unit.
    EXPECT_EQ(reports[0].payload, engine::Payload("Gold:Harness Device-2000003"));
    EXPECT_EQ(reports[1].payload, engine::Payload("Gold:Harness Device-2000002.5"));
    h.Step();
    EXPECT_EQ(h.Text("Hud/Gold"), "2.00 Unit0");
    EXPECT_EQ(h.Text("Hud/GoldPort"), "2.00 Unit0");
    // Adds 100 and saves it, but sends no report, so the count stays at two.
    wallet().TempAddGold();
    EXPECT_EQ(Saved("TotalGold"), 2000102.5);
    EXPECT_EQ(h.bus().Count("OnGA_Report"), 2u);
}

TEST_F(WalletTest, WhileDisabledItHearsNothingAndEnablingReloadsEverything) {
    MoneyManager& w = wallet();
    w.SetEnabled(false);
    EXPECT_FALSE(w.OnStart);
    Send("OnIncrementMoney", 1000.0);
    EXPECT_EQ(w.totalMoney, 10.0);
    // Written while the wallet is disabled, so the values can only reach it through the reload on
    // enabling.
    h.store().Save("TotalMoney_Testland", 77.0);
    h.store().Save("TotalGold", 5000000.0);
    w.SetEnabled(true);
    EXPECT_EQ(w.totalMoney, 77.0);
    // Cash is drawn as part of enabling, whereas the diamond text needs the step below.
    EXPECT_EQ(h.Text("Hud/Cash"), "$77");
    h.Step();
    EXPECT_EQ(h.Text("Hud/Gold"), "5.00 Unit0");
    // Also guards against double subscription: a handler attached twice would give 83.
    Send("OnIncrementMoney", 3.0);
    EXPECT_EQ(w.totalMoney, 80.0);
}

TEST_F(WalletTest, AmountsOfAnotherPayloadTypeAreIgnored) {
    // An integer and a string both look like 5, but the wallet takes doubles alone and does not
    // convert.
    h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(5));
    h.engine().GetBus().Send("OnIncrementGold", engine::Payload("5"));
    EXPECT_EQ(wallet().totalMoney, 10.0);
    EXPECT_EQ(wallet().TotalGold, 3.0);
    EXPECT_EQ(h.bus().Count("OnCheckInvestors"), 0u);
}

// Mended: two gains of 1e308 saved "TotalMoney_... = inf" for good.
TEST_F(WalletTest, GainsThatWouldOverflowStopAtTheLargestFiniteAmount) {
    constexpr double kTop = std::numeric_limits<double>::max();
    // The largest double is about 1.8e308, so one such gain fits and the second would become
    // infinite.
    Send("OnIncrementMoney", 1e308);
    Send("OnIncrementMoney", 1e308);
    Send("OnIncrementGold", 1e308);
    Send("OnIncrementGold", 1e308);
    EXPECT_EQ(wallet().totalMoney, kTop);
    EXPECT_EQ(wallet().lifeTimeEarnings, kTop);
    EXPECT_EQ(wallet().seasonEarnings, kTop);
    EXPECT_EQ(wallet().TotalGold, kTop);
    for (const char* key : {"TotalMoney_Testland", "TotalSeasonEarning_Testland", "TotalLifeTimeEarning_Testland", "TotalGold"}) {
        EXPECT_EQ(Saved(key), kTop) << key;
    }
    // Debits still go below zero as they always did, and stop at the lowest finite amount.
    Send("OnDicrementGold", kTop);
    // The first debit brings the total to 0, the second to the lowest finite amount, and the third
    // has to leave it there.
    Send("OnDicrementGold", kTop);
    Send("OnDicrementGold", kTop);
    EXPECT_EQ(wallet().TotalGold, std::numeric_limits<double>::lowest());
}

TEST_F(WalletTest, NonFiniteAmountsAreRefusedWithALogLine) {
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so it must be replaced before the test ends; it is
    // restored ahead of the first check, where an early return could otherwise skip it.
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double kNan = std::numeric_limits<double>::quiet_NaN();
    const char* messages[] = {"OnIncrementMoney", "OnDicrementMoney", "OnIncrementGold", "OnDicrementGold"};
    for (const char* type : messages) {
        // Four messages times three values make the twelve warnings. The values form the inner
        // loop, so entry 2 is the NaN sent as OnIncrementMoney.
        for (const double value : {kInf, -kInf, kNan}) Send(type, value);
    }
    engine::Log::SetSink(std::move(previous));
    EXPECT_EQ(wallet().totalMoney, 10.0);
    EXPECT_EQ(wallet().TotalGold, 3.0);
    EXPECT_EQ(wallet().lifeTimeEarnings, 2.0);
    EXPECT_EQ(Saved("TotalMoney_Testland"), 10.0);
    EXPECT_EQ(h.bus().Count("OnCheckInvestors"), 0u);
    ASSERT_EQ(warnings.size(), 12u);
    EXPECT_NE(warnings[0].find("OnIncrementMoney"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[2].find("nan"), std::string::npos) << warnings[2];
}

TEST_F(WalletTest, AnInfiniteAmountFromAnOlderSaveIsHeldFinite) {
    h.store().Save("TotalMoney_Testland", std::numeric_limits<double>::infinity());
    h.store().Save("TotalLifeTimeEarning_Testland", std::numeric_limits<double>::quiet_NaN());
    h.store().Save("TotalGold", -std::numeric_limits<double>::infinity());
    // Disabling and enabling makes the wallet read the store again without rebuilding the scene.
    // The corrected amounts are also written back, so the bad entries do not survive.
    wallet().SetEnabled(false);
    wallet().SetEnabled(true);
    EXPECT_EQ(wallet().totalMoney, std::numeric_limits<double>::max());
    EXPECT_EQ(Saved("TotalMoney_Testland"), std::numeric_limits<double>::max());
    EXPECT_EQ(wallet().TotalGold, std::numeric_limits<double>::lowest());
    // NaN has no sign to keep: the amount is what the world had before.
    EXPECT_EQ(wallet().lifeTimeEarnings, 2.0);
    EXPECT_EQ(Saved("TotalLifeTimeEarning_Testland"), 2.0);
}

TEST_F(WalletTest, FormattersFollowTheDeviceCulture) {
    // German text swaps the separators: a dot groups thousands and a comma marks decimals.
    h.engine().GetDevice().SetCulture(engine::Culture::German());
    EXPECT_EQ(wallet().GetStringForValue(1234.5678), "1.234,57");
    EXPECT_EQ(wallet().GetStringForValueTemp(1234.5678), "1.235");
    EXPECT_EQ(wallet().GetStringForValueNumbers(1234567), "1,23 Unit0");
    EXPECT_EQ(wallet().GetStringFormat(1234567), "1,23 Unit0");
    // 1834567 is 1.83 units, which is rounded to 2 and not cut to 1.
    EXPECT_EQ(wallet().GEtNumberNoDecimal(1834567), "2 Unit0");
}

TEST_F(WalletTest, TestControlsMultiplyAndAdd) {
    Send("OnIncrementMoney", 10.0);  // cash 20, season 11, lifetime 12
    // Multiplies all three amounts by ten: 20, 11 and 12 become 200, 110 and 120.
    wallet().TempMoney();
    EXPECT_EQ(Saved("TotalMoney_Testland"), 200.0);
    EXPECT_EQ(Saved("TotalSeasonEarning_Testland"), 110.0);
    EXPECT_EQ(wallet().lifeTimeEarnings, 120.0);
    h.engine().GetBus().Send("OnUnlockedGenerator");
    EXPECT_EQ(wallet().numGeneratorUnlocked, 2);
    EXPECT_EQ(h.store().Load("TotalGeneratorOpen_Testland", -1), 1);  // in memory only
}

TEST(MoneyUnitHandler, DefaultTablesWriteTwoDecimalsWithLowerCaseNames) {
    harness::Harness h;
    h.Register("S", [](engine::Scene& s) { s.CreateObject("Calc").AddComponent<game::MoneyUnitHandler>(); });
    h.Load("S");
    const auto& handler = h.Component<game::MoneyUnitHandler>("Calc");
    // The unit is chosen before rounding, so 999999999 stays at million and reads "1,000.00
    // million". An amount has to exceed the limit to move up: 1e15 passes 1e15 - 1, but 1e18
    // equals its rounded limit and stays at quadrillion.
    const std::vector<std::pair<double, const char*>> cases = {
        {999999, "999,999.00"},     {1000000, "1.00 million"},      {1234567, "1.23 million"},      {999999999, "1,000.00 million"},
        {1e15, "1.00 quadrillion"}, {1e18, "1,000.00 quadrillion"}, {1e21, "1,000.00 quintillion"}, {2e303, "2.00 centillion"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(handler.GetStringForValue(value), text) << value;
    ASSERT_EQ(handler.moneyUnit.size(), 100u);
    EXPECT_EQ(handler.moneyUnit[22], "trevigintillion");
    EXPECT_EQ(handler.moneyUnit[46], "septenquadragintillion");
    EXPECT_EQ(handler.moneyUnit[97], "octononagintillion");
    EXPECT_EQ(handler.moneyUnit[99], "centillion");
    EXPECT_EQ(handler.millionsNumbers[3], 999999999999999.0);
    // The same rule gives 1e18 - 1 here, but doubles of this size are 128 apart, so the result
    // rounds back to 1e18.
    EXPECT_EQ(handler.millionsNumbers[4], 1e18);
}

}  // namespace

}  // namespace game_test
