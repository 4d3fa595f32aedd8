// The earnings ticker of "MainScene": the line it builds from the cards and how its two copies
// scroll in the orientation that shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/device/device.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_measure.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/shell/scroll.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// The scene is loaded in SetUp, so the tests start in the default orientation and change it
// afterwards. X reads the horizontal anchored position, the one value in which the scrolling
// shows.
struct Ticker : ::testing::Test {
    harness::Harness h{RegisterAllScenes};
    void SetUp() override { h.Load("MainScene"); }
    game::Scroll& Scroll() { return *h.Find("Ticker")->GetComponent<game::Scroll>(); }
    engine::RectTransform& Rect(const char* path) { return *h.Find(path)->GetComponent<engine::RectTransform>(); }
    float X(const char* path) { return Rect(path).anchoredPosition().x; }
    void Send(const char* type) { h.engine().GetBus().Send(type, engine::Payload(0)); }
};

constexpr const char* kFirst = "Ticker/LandScape/Strip/tinkerText1";
constexpr const char* kSecond = "Ticker/LandScape/Strip/tinkerText2";

TEST_F(Ticker, TheLineListsEveryCardWithItsCyclePayAndTheSpriteTag) {
    auto& scroll = Scroll();
    // The list is cut to three cards with known names and pays, so the whole line can be predicted
    // exactly.
    scroll.generators.resize(3);
    scroll.nameDisplayString = {"A", "B", "C"};
    const double pays[] = {5, 10, 2000};
    for (size_t i = 0; i < 3; ++i) {
        auto* card = h.Find("Generators/LandScape")->Child(i)->GetComponent<game::GeneratorScript>();
        card->earningsPerCycle = pays[i];
        scroll.generators[i] = card->GetHandle<game::GeneratorScript>();
    }
    Send("OnUpdateTickerData");
    const auto* wallet = h.Find("Managers/MoneyManager")->GetComponent<game::MoneyManager>();
    // The amounts come from the wallet's own formatter, so the raw comparison holds whatever its
    // number style. Every entry, the last included, ends in the sprite tag and a space.
    const std::string expected = "A $" + wallet->GetStringForValue(5) + " <sprite name=PriceUp> B $" + wallet->GetStringForValue(10) +
                                 " <sprite name=PriceUp> C $" + wallet->GetStringForValue(2000) + " <sprite name=PriceUp> ";
    EXPECT_EQ(h.Find(kFirst)->GetComponent<engine::Text>()->text(), expected);
    EXPECT_EQ(h.Find("Ticker/Portrait/Strip/tinkerText2port")->GetComponent<engine::Text>()->text(), expected);
    // h.Text yields the sprite tag as a chart symbol. A find result of 0 means that the line
    // begins with this text.
    EXPECT_EQ(h.Text(kFirst).find("A $5 \U0001F4C8 B $10 \U0001F4C8 C $2,000 \U0001F4C8"), 0u) << h.Text(kFirst);
}

// The line is a snapshot: a card's new pay does not appear until a message asks for a rebuild.
TEST_F(Ticker, ALockedCardShowsTheMoneyTextOfZeroAndALevelShowsOnlyAfterTheBoostsMessage) {
    h.StepSeconds(1.1f);
    const std::string before = h.Text(kFirst);
    EXPECT_NE(before.find("Laundromat $0 "), std::string::npos) << before;
    EXPECT_EQ(before.find("Shoeshine Stand $1 "), 0u) << before;
    h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(1000.0));
    h.Step(3);
    ASSERT_TRUE(h.Click("Generators/LandScape/Miner/upBtn"));
    // Three seconds go by after the level is bought, so a line rebuilt on a timer would be caught.
    h.StepSeconds(3.0f);
    EXPECT_EQ(h.Text(kFirst), before) << "no rebuild between messages";
    Send("OnSetAdMultiplier");
    // The rebuild comes about a second after the message: at 0.9 seconds the old line stands, at
    // 1.1 the pay has gone from $1 to $2.
    h.StepSeconds(0.9f);
    EXPECT_EQ(h.Text(kFirst), before);
    h.StepSeconds(0.2f);
    EXPECT_EQ(h.Text(kFirst).find("Shoeshine Stand $2 "), 0u) << h.Text(kFirst);
}

TEST_F(Ticker, TheLeaderScrollsAndTheFollowerStaysGluedBehindItsEnd) {
    h.StepSeconds(1.1f);
    const float w = engine::TextMeasure::PreferredWidth(*h.Find(kFirst)->GetComponent<engine::Text>());
    ASSERT_GT(w, 100.0f);
    // Both start in the band: the first leads, the second w + 10 to its right.
    Rect(kFirst).SetAnchoredPosition({-400.0f, 0.0f});
    Rect(kSecond).SetAnchoredPosition({-400.0f, 0.0f});
    Scroll().OnSwitch = false;
    h.Step();
    // The speed is 90 units per second, so one frame of a sixtieth moves the leader by 1.5, from
    // -400 to -401.5.
    EXPECT_NEAR(X(kFirst), -400.0f - 90.0f / 60.0f, 0.01f);
    EXPECT_NEAR(X(kSecond), X(kFirst) + w + 10.0f, 0.01f);
    // Once the leader's end has passed the line, the other copy leads with the old one behind it.
    Rect(kFirst).SetAnchoredPosition({-400.0f - w - 1.0f, 0.0f});
    // The old leader's end lies at -401, one unit past the line at -400. The follower stands ten
    // units behind that end, at -391, and one frame takes it to -392.5 as the new leader.
    Rect(kSecond).SetAnchoredPosition({-400.0f + 9.0f, 0.0f});
    h.Step();
    EXPECT_TRUE(Scroll().OnSwitch);
    EXPECT_NEAR(X(kSecond), -391.0f - 1.5f, 0.01f);
    EXPECT_NEAR(X(kFirst), X(kSecond) + w + 10.0f, 0.01f);
    // In portrait only the portrait pair moves (from the frame after the turn is noticed).
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.Step();
    const float land = X(kFirst);
    // Adding both positions shows movement whichever of the two copies leads.
    const float port = X("Ticker/Portrait/Strip/tinkerText1port") + X("Ticker/Portrait/Strip/tinkerText2port");
    h.StepSeconds(0.5f);
    EXPECT_EQ(X(kFirst), land);
    EXPECT_NE(X("Ticker/Portrait/Strip/tinkerText1port") + X("Ticker/Portrait/Strip/tinkerText2port"), port);
}

}  // namespace

}  // namespace scenes_test
