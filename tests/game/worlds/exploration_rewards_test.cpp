/*
 * Checks how the exploration controller rolls, keeps, words and pays out its mission rewards. A
 * small scene gives it fixed reward tables, five generator cards and a message popup. The fixture
 * then saves the state of a finished mission and switches the controller off and on, so that it
 * settles the mission as it would on a return to the game. What it decided is read back from the
 * save store, the bus and the popup texts. Each reward record is a list of four numbers: diamonds,
 * multiplier, time warp and seconds of boost, in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/economy/generator_script.h"
#include "game/worlds/exploration_script_new.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// One generator card's inputs, copied field by field into a GeneratorScript. Earnings per second
// are perCycle / cycle, so 100 over 10 seconds gives 10/s.
struct Card {
    bool managed, owned;
    double perCycle;
    float cycle;
};
// Managed and owned (10/s), unmanaged, locked, without a cycle length, managed and owned (0.5/s).
constexpr Card kCards[] = {
    {true, true, 100.0, 10.0f}, {false, true, 50.0, 5.0f}, {true, false, 1000.0, 1.0f}, {true, true, 5.0, 0.0f}, {true, true, 30.0, 60.0f}};
// Only the first and last cards count: 100/10 + 30/60 = 10.5 per second, or 37,800 per hour. A
// card that is unmanaged, locked or has a zero cycle must add nothing, so a change to kCards has
// to be carried over here by hand.
constexpr double kManagedPerHour = (10.0 + 0.5) * 3600.0;

// "Exploration" with the shipped tables, no screen but one message popup, and the cards above,
// built inactive so only their fields count.
void BuildRewardWorld(engine::Scene& scene) {
    engine::SceneObject& cards = scene.CreateObject("Generators").AddChild("LandScape");
    std::vector<engine::Handle<GeneratorScript>> handles;
    for (size_t i = 0; i < std::size(kCards); ++i) {
        engine::SceneObject& object = cards.AddChild("Card" + std::to_string(i));
        object.SetActive(false);
        auto& card = object.AddComponent<GeneratorScript>();
        card.hasManagerGen = kCards[i].managed;
        card.isActiveGen = kCards[i].owned;
        card.earningsPerCycle = kCards[i].perCycle;
        card.tempTime = kCards[i].cycle;
        handles.push_back(card.GetHandle<GeneratorScript>());
    }
    engine::SceneObject& root = scene.CreateObject("Exploration");
    auto& s = root.AddComponent<ExplorationScriptNew>();
    // The Rare numbers are the lower ends of the rolls: 10 diamonds gives 10 to 19, multiplier 3
    // gives 3 or 4, and warp 1 gives 1 to 3. The boost length is used as it stands.
    s.RareTimeExplore = 12 * 3600.0f;
    s.CommontimeExplore = {3600.0f, 4 * 3600.0f, 8 * 3600.0f};
    s.RareChipsReward = 10;
    s.RareMultiplierReward = 3;
    s.RareTimeWarpReward = 1;
    s.RareTimeMultiplierReward = 6 * 3600.0f;
    // Position i in each common table belongs to the kind "Common" + i, so Common1 takes 5
    // diamonds, multiplier 2, warp 2 and 7200 seconds. Only the diamonds vary above their entry;
    // the others come out exactly as written here.
    s.CommonChipsReward = {3, 5, 7};
    s.CommonMultiplierReward = {2, 2, 3};
    s.CommonTimeWarpReward = {1, 2, 4};
    s.CommonTimeMultiplierReward = {3600.0f, 7200.0f, 4 * 3600.0f};
    // The controller gets handles to the cards, in the order of kCards, so a test can also reach
    // the cards through this list and change them.
    s.generatorsObj = handles;
    engine::SceneObject& popup = root.AddChild("Popup");
    engine::SceneObject& box = popup.AddChild("NoBoost");
    box.AddChild("Title").AddComponent<engine::Text>();
    box.AddChild("Message").AddComponent<engine::Text>();
    box.AddChild("OkBtn").AddChild("Text").AddComponent<engine::Text>();
    s.explorationBoostWarning.push_back(popup.GetHandle());
}

class ExplorationRewards : public ::testing::Test {
protected:
    ExplorationRewards() {
        h.Register("World", BuildRewardWorld);
        h.Load("World");
    }
    ExplorationScriptNew& Script() { return h.Component<ExplorationScriptNew>("Exploration"); }
    engine::SaveStore& Store() { return h.store(); }
    // Enables the controller again on a mission of `kind` that ended while away, with the given
    // roll record (none: rolled now); returns the record it then holds.
    std::vector<double> EndOn(const std::string& kind, const std::vector<double>& record = {}) {
        engine::SceneObject* root = h.Find("Exploration");
        // The keys are written while the controller is off; it acts on them when it is enabled
        // below, so the saves must all come before SetActive(true).
        root->SetActive(false);
        Store().DeleteKey("ExplorationTimeLeftOffline");
        // A stored record of four numbers is kept and not rolled again, so the one left by an
        // earlier call has to go before a new roll can be seen.
        Store().DeleteKey("RewardEploration");
        if (!record.empty()) Store().Save("RewardEploration", record);
        Store().Save("ActiveExploration", kind);
        // Zero seconds remain, which makes the mission a finished one. The value is saved as a
        // float.
        Store().Save("ExplorationSetTime", 0.0f);
        root->SetActive(true);
        // The empty default makes a missing record show up as size 0.
        return Store().Load("RewardEploration", std::vector<double>());
    }
    // Payloads of one message type in the order sent. One that does not hold a double becomes -1,
    // which matches no expected amount.
    std::vector<double> Sent(const char* type) {
        std::vector<double> out;
        for (const auto& r : h.bus().Sent(type)) out.push_back(r.payload.AsDouble().value_or(-1.0));
        return out;
    }

    harness::Harness h;
};

// Rolls 300 times for each kind and compares the smallest and largest results with the exact ends,
// so a range that is too narrow fails as surely as one too wide. The widest range has ten values
// (Rare diamonds, 10 to 19), which 300 rolls cover with ease.
TEST_F(ExplorationRewards, SeededRollsStayWithinTheirBoundsAndReachBothEnds) {
    struct Case {
        const char* kind;
        // Both ends of each range are inclusive; equal ends mean that the value is fixed for that
        // kind.
        double fewest, most;    // diamonds
        double fewestM, mostM;  // multiplier
        double fewestW, mostW;  // time warp
        double seconds;
    };
    const Case cases[] = {
        {"Rare", 10, 19, 3, 4, 1, 3, 6 * 3600.0},
        {"Common0", 3, 9, 2, 2, 1, 1, 3600.0},
        {"Common1", 5, 9, 2, 2, 2, 2, 7200.0},
        {"Common2", 7, 10, 3, 3, 4, 4, 4 * 3600.0},
        // An unknown kind: no diamonds, the first common entry for the rest.
        {"Legendary", 0, 0, 2, 2, 1, 1, 3600.0},
    };
    for (const Case& c : cases) {
        std::vector<double> diamonds, multipliers, warps;
        for (int i = 0; i < 300; ++i) {
            const std::vector<double> roll = EndOn(c.kind);
            // Stops the test before the indexing below could run past a short record.
            ASSERT_EQ(roll.size(), 4u) << c.kind;
            diamonds.push_back(roll[0]);
            multipliers.push_back(roll[1]);
            warps.push_back(roll[2]);
            EXPECT_EQ(roll[3], c.seconds) << c.kind;
        }
        EXPECT_EQ(*std::min_element(diamonds.begin(), diamonds.end()), c.fewest) << c.kind;
        EXPECT_EQ(*std::max_element(diamonds.begin(), diamonds.end()), c.most) << c.kind;
        EXPECT_EQ(*std::min_element(multipliers.begin(), multipliers.end()), c.fewestM) << c.kind;
        EXPECT_EQ(*std::max_element(multipliers.begin(), multipliers.end()), c.mostM) << c.kind;
        EXPECT_EQ(*std::min_element(warps.begin(), warps.end()), c.fewestW) << c.kind;
        EXPECT_EQ(*std::max_element(warps.begin(), warps.end()), c.mostW) << c.kind;
    }
}

// Runs the same steps in a second harness with its own store. Both take their first roll right
// after loading the same world, so the records match number for number; a roll made earlier in
// only one of them would spoil the comparison.
TEST_F(ExplorationRewards, TheSameSeedRollsTheSameReward) {
    const std::vector<double> first = EndOn("Rare");
    harness::Harness again;
    again.Register("World", BuildRewardWorld);
    again.Load("World");
    engine::SceneObject* root = again.Find("Exploration");
    root->SetActive(false);
    again.store().DeleteKey("ExplorationTimeLeftOffline");
    again.store().Save("ActiveExploration", "Rare");
    again.store().Save("ExplorationSetTime", 0.0f);
    root->SetActive(true);
    EXPECT_EQ(again.store().Load("RewardEploration", std::vector<double>()), first);
}

// Feeds finished records in and checks the texts made from them. The warp number is counted in
// days for Rare and in hours for the common kinds, and the fourth number is seconds, so 7200 reads
// as "2hrs". Singular and plural forms are both covered.
TEST_F(ExplorationRewards, TheRewardScreensWriteWhatTheRecordHolds) {
    struct Case {
        const char* kind;
        std::vector<double> record;
        const char* diamonds;
        const char* multiplier;
        const char* warp;
    };
    const Case cases[] = {
        {"Rare", {12, 3, 1, 3600}, "12 Diamonds", "x3 in 1hr", "1 Day Time-Warp"},
        {"Rare", {19, 4, 2, 7200}, "19 Diamonds", "x4 in 2hrs", "2 Days Time-Warp"},
        {"Common0", {5, 2, 3, 86400}, "5 Diamonds", "x2 in 0hr", "3 hrs Time-Warp"},
        {"Common2", {10, 3, 4, 5 * 3600}, "10 Diamonds", "x3 in 5hrs", "4 hrs Time-Warp"},
    };
    for (const Case& c : cases) {
        // Getting the same record back proves that a complete one survives the controller's start
        // unrolled.
        EXPECT_EQ(EndOn(c.kind, c.record), c.record) << c.kind;
        const ExplorationScriptNew& s = Script();
        EXPECT_EQ(s.RewardString[0], c.diamonds);
        EXPECT_EQ(s.RewardString[1], c.multiplier);
        EXPECT_EQ(s.RewardString[2], c.warp);
    }
    // A record of another length is rolled anew.
    const std::vector<double> roll = EndOn("Common1", {7, 2});
    // Two numbers went in and four come out; the bounds below are Common1's, which {7, 2} alone
    // would not prove.
    ASSERT_EQ(roll.size(), 4u);
    EXPECT_GE(roll[0], 5.0);
    EXPECT_LE(roll[0], 9.0);
}

// Calls both warp variants directly, without a mission. Hours multiply the hourly production as
// given and days count 24 hours each, so OnTimeWarp(2) pays 37,800 * 48 = 1,814,400, the figure
// the popup shows with separators.
TEST_F(ExplorationRewards, ATimeWarpPaysTheManagedOwnedCardsProductionAndSaysSo) {
    const std::string message = "Exploration/Popup/NoBoost/Message";
    ExplorationScriptNew& s = Script();
    s.OnTimeWarpHours(3);
    s.OnTimeWarp(2);
    EXPECT_EQ(Sent("OnIncrementMoney"), (std::vector<double>{kManagedPerHour * 3, kManagedPerHour * 48}));
    EXPECT_EQ(h.Text(message), "You Just got (1,814,400) From 2 Days Time-Warp");
    EXPECT_EQ(h.Text("Exploration/Popup/NoBoost/OkBtn/Text"), "GREAT!");
    EXPECT_EQ(h.Text("Exploration/Popup/NoBoost/Title"), "Viru Zarurudevu");

    // With nothing managed: the cash message carries 0; only the days variant says so.
    for (const auto& card : s.generatorsObj) card.Get()->hasManagerGen = false;
    // The popup is still open from the two-day warp, so it must be closed first or the check after
    // the hours variant would say nothing about that call.
    h.Find("Exploration/Popup")->SetActive(false);
    s.OnTimeWarpHours(3);
    EXPECT_FALSE(h.Find("Exploration/Popup")->activeSelf());
    s.OnTimeWarp(1);
    EXPECT_TRUE(h.Find("Exploration/Popup")->activeSelf());
    EXPECT_EQ(h.Text(message), "You Just got (0) From 1 Days Time-Warp");
    // The bus was not cleared, so the two payments from above are still counted: index 2 is the
    // hours variant's payment of 0.
    EXPECT_EQ(Sent("OnIncrementMoney").size(), 4u);
    EXPECT_EQ(Sent("OnIncrementMoney")[2], 0.0);
}

}  // namespace
}  // namespace game_test
