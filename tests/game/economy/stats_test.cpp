/*
 * Checks how lifetime earnings turn into a wealth title and how the statistics screen shows saved
 * totals. The title lookup needs no scene and is called directly. For the screen, a small world is
 * built in which the wallet and the tests write entries whose keys end in the world name, and the
 * statistics component copies them into two sets of text rows on a timer. Changes therefore show
 * only after enough seconds have been stepped, and the message bus record tells whether a new
 * title lit the badge.
 */
#include "game/economy/stats_object_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/economy/wealth_titles.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// ---- Wealth titles --------------------------------------------------------------------------

struct TitleCase {
    double lifetime;
    const char* title;
};

class WealthTitle : public ::testing::TestWithParam<TitleCase> {};

// A title counts once the figure is strictly above its threshold: 999 is not above 999, while
// 999.5 is. NaN fails each comparison and falls back to the lowest name, which is also the one
// without a leading blank.
TEST_P(WealthTitle, NamesTheLifetimeEarnings) {
    const StatsObjectScript stats;
    EXPECT_EQ(stats.GetStringForProfileName(GetParam().lifetime), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(StatsObjectScript, WealthTitle,
                         ::testing::Values(TitleCase{0.0, "Hundredaire"}, TitleCase{-5.0, "Hundredaire"}, TitleCase{999.0, "Hundredaire"},
                                           TitleCase{999.5, " Thousandaire"}, TitleCase{1000.0, " Thousandaire"},
                                           TitleCase{999999.0, " Thousandaire"}, TitleCase{1e6, " millionaire"},
                                           TitleCase{1e15 - 2.0, " trillionaire"}, TitleCase{1e15, " quadrillionaire"},
                                           // From 10^18 the threshold is the power itself: exactly 10^18 is not above it.
                                           TitleCase{1e18, " quadrillionaire"}, TitleCase{2e18, " quintillionaire"},
                                           TitleCase{1e303, " novemnonagintillionaire"}, TitleCase{2e303, " centillionaire"},
                                           TitleCase{std::numeric_limits<double>::infinity(), " centillionaire"},
                                           TitleCase{std::nan(""), "Hundredaire"}));

// Index i stands for 10^(3 * (i + 1)), so index 4 is 10^15 and index 100 is 10^303. Titles and
// thresholds are matched by index, so inserting or dropping one entry shifts the names after it.
TEST(WealthTitles, TheListRunsFromThousandaireToCentillionaireOnPowersOfAThousand) {
    const auto& titles = WealthTitles::Titles();
    const auto& thresholds = WealthTitles::Thresholds();
    EXPECT_EQ(titles.front(), "Thousandaire");
    EXPECT_EQ(titles[4], "quadrillionaire");
    EXPECT_EQ(titles[23], "trevigintillionaire");
    EXPECT_EQ(titles[98], "octononagintillionaire");
    EXPECT_EQ(titles.back(), "centillionaire");
    EXPECT_EQ(thresholds[0], 999.0);
    EXPECT_EQ(thresholds[4], 1e15 - 1.0);
    // No 1 is taken off here: doubles near 10^18 lie 128 apart, so 1e18 - 1.0 would round back to
    // 1e18 anyway.
    EXPECT_EQ(thresholds[5], 1e18);
    EXPECT_EQ(thresholds[100], 1e303);
    // Two equal thresholds would leave the lower title with no range of its own, so it could not
    // be reached.
    for (size_t i = 1; i < thresholds.size(); ++i) EXPECT_LT(thresholds[i - 1], thresholds[i]) << i;
}

// ---- The screen -----------------------------------------------------------------------------

constexpr const char* kWorld = "Chicago";

void BuildStatsWorld(engine::Scene& scene) {
    engine::SceneObject& managers = scene.CreateObject("Managers");
    auto& wallet = managers.AddChild("MoneyManager").AddComponent<MoneyManager>();
    wallet.worldName = kWorld;
    auto& stats = managers.AddChild("StatsObject").AddComponent<StatsObjectScript>();
    stats.getMoneyUnit = wallet.GetHandle<MoneyManager>();
    engine::SceneObject& screen = scene.CreateObject("Stats");
    stats.TextProfileMoneyName = screen.AddChild("Title").AddComponent<engine::Text>().GetHandle<engine::Text>();
    stats.TextProfileMoneyNamePort = screen.AddChild("TitlePort").AddComponent<engine::Text>().GetHandle<engine::Text>();
    // Builds the two sets under one naming scheme, Row0 and Row0Port, with the label in Text and
    // the value in Black/Text, the paths that Label and Value read. The row count follows the
    // component's own label list, and handles are pushed in row order because the index links a
    // row to its entry.
    for (const std::string suffix : {"", "Port"}) {
        for (size_t i = 0; i < stats.nameString.size(); ++i) {
            engine::SceneObject& row = screen.AddChild("Row" + std::to_string(i) + suffix);
            row.AddChild("Text").AddComponent<engine::Text>();
            row.AddChild("Black").AddChild("Text").AddComponent<engine::Text>();
            (suffix.empty() ? stats.statsObj : stats.statsObjPort).push_back(row.GetHandle());
        }
    }
}

class StatsScreen : public ::testing::Test {
protected:
    void SetUp() override { h.Register("Stats", BuildStatsWorld); }
    StatsObjectScript& Stats() { return h.Component<StatsObjectScript>("Managers/StatsObject"); }
    MoneyManager& Wallet() { return h.Component<MoneyManager>("Managers/MoneyManager"); }
    std::string Value(size_t row, const char* suffix = "") { return h.Text("Stats/Row" + std::to_string(row) + suffix + "/Black/Text"); }
    std::string Label(size_t row) { return h.Text("Stats/Row" + std::to_string(row) + "/Text"); }
    // Counts over the whole record, which these tests do not clear, so an unchanged number means
    // no further badge was sent. The same message with another payload is left out.
    size_t Badges() {
        size_t n = 0;
        for (const auto& record : h.bus().Sent("OnTriggerMenuNotifyOn")) n += record.payload.AsInt() == 5 ? 1 : 0;
        return n;
    }

    harness::Harness h;
};

TEST_F(StatsScreen, RowsShowTheSavedTotalsOfTheWorldAndZerosForWhatIsMissing) {
    h.store().Save("TotalAngel_Chicago", 1234.0);
    h.store().Save("TotalUnlocks_Chicago", int32_t{17});
    // An entry of another world: a 99 in row 5 would mean that the key ignored the world name.
    h.store().Save("TotalUnlocks_MainScene", int32_t{99});
    h.Load("Stats");
    Wallet().OnIncrementMoney(2500000.0);
    h.StepSeconds(1.6f);
    const std::vector<std::string> labels = {"Cash On Hand",      "Season Earnings", "Life Time Earnings",
                                             "Total Programmers", "Total Sacrifice", "Total Unlocked"};
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(Label(i), labels[i]);
    EXPECT_EQ(Value(0), "$2.50 Million");
    EXPECT_EQ(Value(1), "$2.50 Million");
    EXPECT_EQ(Value(2), "$2.50 Million");
    EXPECT_EQ(Value(3), Wallet().GetStringForValueNumbers(1234.0));
    EXPECT_EQ(Value(4), "0");
    EXPECT_EQ(Value(5), "17");
    EXPECT_EQ(Value(5, "Port"), "17");
    EXPECT_EQ(h.Text("Stats/Title"), " millionaire");
    EXPECT_EQ(h.Text("Stats/TitlePort"), " millionaire");
}

TEST_F(StatsScreen, MissingEntriesReadZeroInTheirKind) {
    // The wallet writes its keys when enabled; remove them to see the screen's own default.
    h.Load("Stats");
    for (const char* key : {"TotalMoney_Chicago", "TotalSeasonEarning_Chicago", "TotalLifeTimeEarning_Chicago"}) h.store().DeleteKey(key);
    h.StepSeconds(1.6f);
    EXPECT_EQ(Value(0), "$0");
    EXPECT_EQ(Value(3), "0");
    EXPECT_EQ(Value(5), "0");
}

// The labels serve as a probe, since each refresh writes them again. Counted from loading, the
// checks fall at 1.4, 1.6, 4.4 and 4.7 s, on either side of the refreshes at 1.5 and 4.5 s.
TEST_F(StatsScreen, TheFirstRefreshComesAfterOneAndAHalfSecondsThenEveryThree) {
    h.Load("Stats");
    Stats().nameString[0] = "Cash";
    h.StepSeconds(1.4f);
    EXPECT_EQ(Label(0), "");
    h.StepSeconds(0.2f);
    EXPECT_EQ(Label(0), "Cash");
    Stats().nameString[0] = "Cash!";
    h.StepSeconds(2.8f);
    EXPECT_EQ(Label(0), "Cash");
    h.StepSeconds(0.3f);
    EXPECT_EQ(Label(0), "Cash!");

    // A later enabling waits the longer time.
    Stats().SetEnabled(false);
    Stats().nameString[0] = "Money";
    Stats().SetEnabled(true);
    // Two seconds would be enough for the first wait of 1.5 s, so the old label shows that the 3 s
    // wait applies.
    h.StepSeconds(2.0f);
    EXPECT_EQ(Label(0), "Cash!");
    h.StepSeconds(1.1f);
    EXPECT_EQ(Label(0), "Money");
}

TEST_F(StatsScreen, ATitleReachedWhileRunningLightsTheBadgeOnceAndTheOneAtEnablingNever) {
    h.store().Save("TotalLifeTimeEarning_Chicago", 5e6);
    h.Load("Stats");
    h.StepSeconds(1.6f);
    EXPECT_EQ(h.Text("Stats/Title"), " millionaire");
    EXPECT_EQ(Badges(), 0u);

    Wallet().OnIncrementMoney(2e9);
    EXPECT_EQ(Badges(), 0u);
    h.StepSeconds(3.1f);
    EXPECT_EQ(h.Text("Stats/Title"), " billionaire");
    EXPECT_EQ(Badges(), 1u);
    // Long enough for two more refreshes with the title unchanged; neither may send the badge
    // again.
    h.StepSeconds(6.2f);
    EXPECT_EQ(Badges(), 1u);

    // A title reached while disabled is the title at the next enabling: no badge.
    Stats().SetEnabled(false);
    Wallet().OnIncrementMoney(5e12);
    Stats().SetEnabled(true);
    h.StepSeconds(3.1f);
    EXPECT_EQ(h.Text("Stats/Title"), " trillionaire");
    EXPECT_EQ(Badges(), 1u);
}

TEST_F(StatsScreen, EveryEnablingReadsTheSameEntries) {
    h.Load("Stats");
    for (int i = 0; i < 3; ++i) {
        Stats().SetEnabled(false);
        Stats().SetEnabled(true);
    }
    // A world name added again at each enabling would give keys ending in _Chicago_Chicago, and
    // the rows would then read zero.
    for (size_t row = 0; row < Stats().namedata.size(); ++row) {
        EXPECT_EQ(Stats().RowKey(row), Stats().namedata[row] + "_Chicago");
    }
}

// A list of the wrong length is refused whole, and the built-in titles stay in use. Scene titles
// are given without the leading blank; the lookup adds it.
TEST(StatsObjectScript, SceneTitlesReplaceTheBuiltInOnesOnlyWhenAllAreThere) {
    StatsObjectScript stats;
    EXPECT_FALSE(stats.SetWealthTitles({"Grand"}));
    EXPECT_EQ(stats.GetStringForProfileName(5000.0), " Thousandaire");
    std::vector<std::string> titles(WealthTitles::kCount, "boss");
    titles[0] = "Grand";
    EXPECT_TRUE(stats.SetWealthTitles(titles));
    EXPECT_EQ(stats.GetStringForProfileName(5000.0), " Grand");
}

}  // namespace
}  // namespace game_test
