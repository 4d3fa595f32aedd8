// The ad profit boost of "MainScene": its popup in both orientations and its factor reaching
// the cards.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/ui/canvas.h"
#include "game/economy/generator_script.h"
#include "game/economy/time_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace {

constexpr const char* kBody = "BoostPopup/LandScape/BoostPanel/Window/Window/Body";
constexpr const char* kBodyPort = "BoostPopup/Portrait/BoostPanelPort/Window/Window/Body";

struct BoostPopupTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    game::TimeManager& Boost() { return *h.Find("TimeManager")->GetComponent<game::TimeManager>(); }
    game::GeneratorScript& Miner() { return *h.Find("Generators/LandScape/Miner")->GetComponent<game::GeneratorScript>(); }
    std::string Body(const char* part) { return std::string(kBody) + "/" + part; }
    std::string BodyPort(const char* part) { return std::string(kBodyPort) + "/" + part; }
    void Send(const char* type) { h.engine().GetBus().Send(type, engine::Payload(0)); }
};

TEST_F(BoostPopupTest, FirstStartOffersTheBoostInBothCopies) {
    h.Load("MainScene");
    ASSERT_TRUE(h.Click("BoostPopup/MainLandScape/Launcher"));
    EXPECT_TRUE(h.Active("BoostPopup/LandScape/BoostPanel"));
    EXPECT_TRUE(h.Find("BoostPopup/Portrait/BoostPanelPort")->activeSelf());
    for (const std::string& body : {std::string(kBody), std::string(kBodyPort)}) {
        EXPECT_EQ(h.Text(body + "/Multiplier"), "x2");
        EXPECT_EQ(h.Text(body + "/Message"), "Watch fine quality ad and will recieve a x2 Profit boost for 4 hrs");
        EXPECT_EQ(h.Text(body + "/Remaining"), "You have 6 more ad bonuses that you can use today");
        EXPECT_TRUE(h.Find(body + "/WatchBtn")->activeSelf());
        EXPECT_FALSE(h.Find(body + "/ContinueBtn")->activeSelf());
    }
    EXPECT_EQ(h.Text("BoostPopup/MainLandScape/BoostFactor"), "x2");
}

TEST_F(BoostPopupTest, AWatchedBoostVideoDoublesTheCardsAndCountsDownFourHours) {
    h.Load("MainScene");
    Send("OnUseAdsLimit");
    Send("OnStartAdMultiplierTime");
    h.StepSeconds(0.6f);
    EXPECT_EQ(Miner().adMultipliers, 2.0);
    EXPECT_EQ(h.Text("BoostPopup/MainLandScape/BoostCountdown"), "03:59:59");
    EXPECT_EQ(h.Text("BoostPopup/MainPortrait/BoostCountdown"), "03:59:59");
    EXPECT_EQ(h.Text(BodyPort("Countdown")), "03:59:59 Remaining");
    EXPECT_EQ(h.Text(Body("Remaining")), "You have 5 more ad bonuses that you can use today");
    ASSERT_TRUE(h.Click("Generators/LandScape/Miner/buyBtn"));
    h.StepSeconds(1.2f);
    EXPECT_DOUBLE_EQ(h.bus().Last("OnIncrementMoney")->payload.AsDouble().value_or(-1.0), 2.0);
}

TEST_F(BoostPopupTest, WithNoVideoLeftTodayContinueReplacesWatchAndCloses) {
    h.Load("MainScene");
    for (int i = 0; i < 6; ++i) Send("OnUseAdsLimit");
    ASSERT_TRUE(h.Click("BoostPopup/MainPortrait/Launcher"));
    EXPECT_FALSE(h.Find(BodyPort("WatchBtn"))->activeSelf());
    ASSERT_TRUE(h.Click(BodyPort("ContinueBtn")));
    EXPECT_FALSE(h.Find("BoostPopup/LandScape/BoostPanel")->activeSelf());
    EXPECT_FALSE(h.Find("BoostPopup/Portrait/BoostPanelPort")->activeSelf());
}

TEST_F(BoostPopupTest, InPortraitOnlyThePortraitCanvasShows) {
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.Load("MainScene");
    EXPECT_FALSE(h.Find("BoostPopup/LandScape")->GetComponent<engine::Canvas>()->enabled());
    EXPECT_TRUE(h.Find("BoostPopup/Portrait")->GetComponent<engine::Canvas>()->enabled());
    EXPECT_FALSE(h.Find("BoostPopup/MainLandScape")->GetComponent<engine::Canvas>()->enabled());
    EXPECT_TRUE(h.Find("BoostPopup/MainPortrait")->GetComponent<engine::Canvas>()->enabled());
    EXPECT_TRUE(h.Find("ManagersScreen/Portrait")->GetComponent<engine::Canvas>()->enabled());
    EXPECT_TRUE(h.Find("InvestorsScreen/Portrait")->GetComponent<engine::Canvas>()->enabled());
}

}  // namespace
