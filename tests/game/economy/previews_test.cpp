// The two price previews on a test card of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/calculator_script.h"
#include "game/economy/money_manager.h"
#include "game/economy/money_unit_handler.h"
#include "game/economy/upgrade_calutulator.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// Tests fill this by position, as in Load({0, 100, 0.1, 1000}), so the field order is part of
// those calls: level, price at level 0, growth per level, cash in the wallet.
struct CardSetup {
    int32_t level = 0;
    double p = 100.0;
    double r = 0.1;
    double cash = 0.0;
};

engine::Handle<engine::Text> AddText(engine::SceneObject& parent, const std::string& name) {
    return parent.AddChild(name).AddComponent<engine::Text>().GetHandle<engine::Text>();
}

// The wallet is built first because the calculator takes a handle to it. The basic cost stays at
// 2.0 for each setup, and that is the figure the earning text shows at level 1.
void BuildCalculatorCard(engine::Scene& scene, const CardSetup& s) {
    auto& wallet = scene.CreateObject("Managers").AddChild("MoneyManager").AddComponent<MoneyManager>();
    wallet.worldName = "PreviewScene";
    wallet.totalMoney = s.cash;
    engine::SceneObject& card = scene.CreateObject("Card");
    auto& calc = card.AddComponent<CalculatorScript>();
    calc.moneymonager = wallet.GetHandle<MoneyManager>();
    calc.textAmount = AddText(card, "Amount");
    calc.textLevel = AddText(card, "Level");
    calc.textEarn = AddText(card, "Earn");
    calc.multiplierText = AddText(card, "Mode");
    calc.cardLock = card.AddChild("Lock").GetHandle();
    calc.current_level = s.level;
    calc.upgrade_Amount = s.p;
    calc.rate_percentage = s.r;
    calc.basicCost = 2.0;
}

struct PreviewTest : ::testing::Test {
    harness::Harness h;
    // The builder holds its own copy of the setup, so it does not depend on the caller's argument.
    // A test that wants a saved level must write it to the store before calling this, because
    // loading decides between the saved and the given level.
    void Load(const CardSetup& s) {
        h.Register("Preview", [s](engine::Scene& scene) { BuildCalculatorCard(scene, s); });
        h.Load("Preview");
        h.Step();
    }
    CalculatorScript& Calc() { return *h.Find("Card")->GetComponent<CalculatorScript>(); }
    MoneyManager& Wallet() { return *h.Find("Managers/MoneyManager")->GetComponent<MoneyManager>(); }
};

// Adds p * (1 + r)^l for the levels from a up to but not including b: 3 to 4 gives the single
// price 133.1, and an empty range gives 0. The power is taken in float and widened afterwards; a
// double power would give slightly different totals, which could format to another text.
double SinglePrecisionTotal(double p, double r, int a, int b) {
    double sum = 0.0;
    for (int l = a; l < b; ++l) sum += static_cast<double>(std::pow(static_cast<float>(r) + 1.0f, static_cast<float>(l))) * p;
    return sum;
}

TEST_F(PreviewTest, LevelZeroWithoutASavedLevelWritesItShowsTheCoverAndPreviewsNothing) {
    Load({0, 100, 0.1, 1000});
    EXPECT_TRUE(h.store().Exists("text_Level"));
    EXPECT_EQ(h.store().Load("text_Level", -1), 0);
    EXPECT_TRUE(h.Find("Card/Lock")->activeSelf());
    EXPECT_FALSE(Calc().isUnlock);
    // The next test sees its preview within 0.4 s, so an amount still empty after a full second
    // means the locked card previews nothing, not that a refresh is still due.
    h.StepSeconds(1.0f);
    EXPECT_EQ(h.Text("Card/Amount"), "");
}

TEST_F(PreviewTest, TheSavedLevelWinsAndTheModesTotalTheirLevels) {
    h.store().Save("text_Level", int32_t{3});
    Load({0, 100, 0.1, 1000});
    EXPECT_EQ(Calc().current_level, 3);
    EXPECT_EQ(h.Text("Card/Level"), "3");
    EXPECT_FALSE(h.Find("Card/Lock")->activeSelf());
    struct Case {
        int32_t mode;
        double total;
    };
    // 1000 cash from level 3 (133.1, 146.41, 161.05, 177.16, 194.87 ...): five levels stay below it.
    const Case cases[] = {{1, SinglePrecisionTotal(100, 0.1, 3, 4)},
                          {10, SinglePrecisionTotal(100, 0.1, 3, 13)},
                          {100, SinglePrecisionTotal(100, 0.1, 3, 103)},
                          {0, SinglePrecisionTotal(100, 0.1, 3, 8)}};
    for (const Case& c : cases) {
        Calc().multiplierNum = c.mode;
        h.StepSeconds(0.4f);
        EXPECT_EQ(h.Text("Card/Amount"), Wallet().GetStringForValue(c.total)) << c.mode;
    }
    // Levels 3 to 7 cost 133.1 + 146.41 + 161.05 + 177.16 + 194.87 = 812.59. Level 8 would add
    // 214.36 and pass 1000, so the count stops at 5.
    EXPECT_EQ(Calc().Affordable(1000), 5);
}

// The mode number runs 1, 10, 100, 0 and back to 1, with 0 labelled MAX; a number outside that
// round, such as 7, stays as it is. At a price of 0 a running total would never pass the cash, so
// Affordable must end by another rule, and it returns 0.
TEST_F(PreviewTest, TheModeButtonGoesRoundAndAPriceOfNothingEndsTheCount) {
    h.store().Save("text_Level", int32_t{1});
    Load({0, 0, 0.1, 1000});
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i) {
        Calc().OnChangeMultiplier();
        labels.push_back(h.Text("Card/Mode"));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"x10", "x100", "MAX", "x1"}));
    EXPECT_EQ(Calc().multiplierNum, 1);
    EXPECT_EQ(Calc().Affordable(1000), 0);
    Calc().multiplierNum = 7;
    Calc().OnChangeMultiplier();
    EXPECT_EQ(Calc().multiplierNum, 7);
    Calc().updateEarning();
    EXPECT_EQ(h.Text("Card/Earn"), "2");
}

struct CalculatorSetup {
    double cash, a, r;
    int32_t mode;
};

void BuildUpgradeCalculator(engine::Scene& scene, const CalculatorSetup& s) {
    engine::SceneObject& card = scene.CreateObject("Card");
    auto& numbers = card.AddComponent<MoneyUnitHandler>();
    auto& calc = card.AddComponent<UpgradeCalutulator>();
    calc.moneyHandler = numbers.GetHandle<MoneyUnitHandler>();
    auto& button = card.AddChild("UpBtn").AddComponent<engine::Button>();
    calc.upBtn = button.GetHandle<engine::Button>();
    calc.upText = AddText(card, "UpText");
    calc.temptotalMoney = s.cash;
    calc.upgradeAmount = s.a;
    calc.percentUpgrade = s.r;
    calc.multiplier = s.mode;
    calc.OnStart = true;
}

TEST(UpgradeCalutulator, PreviewsTheNextPriceAndSaysWhetherTheCashBuysIt) {
    struct Case {
        CalculatorSetup setup;
        double price;
        bool canBuy;
        int32_t counted;
    };
    // In the first four rows the price is a * (1 + r)^counted, for example 100 * 1.1^4 = 146.41.
    // In the last two the count stays at 0 while the price still takes one step: -10 * 1.5 = -15.
    const Case cases[] = {
        {{50, 100, 0.1, 1}, 110, false, 1},
        {{500, 100, 0.1, 1}, 110, true, 1},
        {{10000, 100, 0.1, 10}, 100 * std::pow(1.1, 11), true, 11},
        {{150, 100, 0.1, 0}, 100 * std::pow(1.1, 4), true, 4},  // 110, 121, 133.1, 146.41 are not above 150
        // x stops growing: no endless count.
        {{500, 100, 0.0, 0}, 100, true, 0},
        {{500, -10, 0.5, 0}, -15, true, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        // The sink writes into a vector local to this pass, so the earlier sink must be back
        // before the pass ends. The harness sits in an inner block and is destroyed first, so
        // lines logged during its teardown still reach this vector.
        const auto previous = engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        {
            harness::Harness h;
            h.Register("Preview", [s = c.setup](engine::Scene& scene) { BuildUpgradeCalculator(scene, s); });
            h.Load("Preview");
            h.Step(2);
            const auto& calc = *h.Find("Card")->GetComponent<UpgradeCalutulator>();
            EXPECT_DOUBLE_EQ(calc.upgradeAmount, c.price) << c.setup.cash << " " << c.setup.r;
            EXPECT_EQ(calc.tempMultiplier, c.counted) << c.setup.cash;
            EXPECT_EQ(h.Find("Card/UpBtn")->GetComponent<engine::Button>()->interactable(), c.canBuy) << c.setup.cash;
            EXPECT_EQ(h.Text("Card/UpText").substr(0, 1), "$");
        }
        engine::Log::SetSink(previous);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.canBuy ? "can buy" : "cant buy"), lines.end()) << c.setup.cash;
    }
}

}  // namespace
}  // namespace game_test
