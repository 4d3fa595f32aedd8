/*
 * Runs the main screen's controller in a small hand-built scene and checks what it shows, sends
 * and pays. The scene holds a landscape and a portrait copy of the screens, and the controller is
 * expected to keep both in step. A test boots the world, then drives it by calling the controller
 * as a button would or by sending a message on the bus. It reads the result from object flags,
 * label texts, the wallet's total and the record of sent messages. Since that record also holds
 * what start-up sent, tests clear it before the action they want to measure.
 */
#include "game/economy/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/economy/time_manager.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// Screens are numbered 0 to 14. The number 15 passed to OnShowScreen in the shop test therefore
// has no object of its own.
constexpr int kScreens = 15;
constexpr int kDots = 6;

// Adds an empty child and hands back a handle, the form in which the controller's fields refer to
// scene objects.
engine::Handle<engine::SceneObject> Object(engine::SceneObject& parent, const std::string& name) {
    return parent.AddChild(name).GetHandle();
}

engine::Handle<engine::Text> TextAt(engine::SceneObject& parent, const std::string& name) {
    return parent.AddChild(name).AddComponent<engine::Text>().GetHandle<engine::Text>();
}

// The main screen's parts without any layout: every screen, dot, tab and popup in both
// copies, found under the names the controller looks for.
void BuildMainScreenWorld(engine::Scene& scene, bool withBoost) {
    // The tests reach both managers by path through this parent, so its name and theirs must match
    // the paths in Gm() and Cash().
    engine::SceneObject& managers = scene.CreateObject("Managers");
    auto& wallet = managers.AddChild("MoneyManager").AddComponent<MoneyManager>();
    wallet.worldName = "MainScene";
    auto& gm = managers.AddChild("GameManager").AddComponent<GameManager>();
    gm.MoneyManagerObj = wallet.GetHandle<MoneyManager>();
    if (withBoost) {
        // The boost manager pays into the same wallet as the controller. Without withBoost the
        // controller's adLimiter stays unset, which is how most tests run.
        auto& boost = scene.CreateObject("TimeManager").AddComponent<TimeManager>();
        boost.MoneyManagerObj = wallet.GetHandle<MoneyManager>();
        gm.adLimiter = boost.GetHandle<TimeManager>();
    }

    // Each pass fills one copy. The object names differ between the copies mostly by the Port
    // suffix, but the offline panel and its watch button have names of their own in each.
    for (const bool portrait : {false, true}) {
        const std::string suffix = portrait ? "Port" : "";
        engine::SceneObject& canvas = scene.CreateObject("Canvas" + suffix);
        canvas.AddComponent<engine::Canvas>(portrait ? engine::CanvasOrientation::Portrait : engine::CanvasOrientation::Landscape);
        (portrait ? gm.portraitPanel : gm.landscapePanel) = scene.CreateObject("Root" + suffix).GetHandle();
        auto& screens = portrait ? gm.GameScreensPort : gm.GameScreens;
        // The push order makes the list index equal the screen number, which the uses of
        // screens[2] and screens[3] below depend on.
        for (int n = 0; n < kScreens; ++n) screens.push_back(Object(canvas, "Screen" + std::to_string(n) + suffix));
        // Screen 2's texts and watch button.
        engine::SceneObject& offline = screens[2].Get()->AddChild(portrait ? "OfflineEarningBigBg" : "OfflineEarningSmallBg");
        for (const char* name : {"TimeText", "MoneyEarn", "DoubleEarnText"}) TextAt(offline, name);
        engine::SceneObject& watch = offline.AddChild(portrait ? "WatchAdBtn" : "WatchBtn");
        watch.AddComponent<engine::Button>();
        TextAt(watch, "Text");
        // Tabs and their buttons with the label at "Name/Name".
        for (int i = 0; i < 3; ++i) {
            (portrait ? gm.UpgradeScreenPort : gm.UpgradeScreen).push_back(Object(*screens[3].Get(), "Tab" + std::to_string(i)));
            engine::SceneObject& button = screens[3].Get()->AddChild("TabBtn" + std::to_string(i));
            TextAt(button.AddChild("Name"), "Name");
            (portrait ? gm.upBtnPort : gm.upBtn).push_back(button.GetHandle());
        }
        engine::SceneObject& bar = canvas.AddChild("Bar");
        for (int d = 0; d < kDots; ++d) (portrait ? gm.menucirclePort : gm.menucircle).push_back(Object(bar, "Dot" + std::to_string(d)));
        engine::SceneObject& mainDot = bar.AddChild("MenuDot");
        // Starts as pure green at full opacity. The pulse test relies on the green staying while
        // only the alpha moves.
        mainDot.AddComponent<engine::Image>(engine::Color::FromBytes(0, 255, 0));
        (portrait ? gm.menuMainCirclePort : gm.menuMainCircle) = mainDot.GetHandle();
        (portrait ? gm.menuPopupPort : gm.menuPopup) = Object(bar, "Menu");
        engine::SceneObject& multiplier = bar.AddChild("Multiplier");
        TextAt(multiplier, "Text");
        (portrait ? gm.multiplierTextPort : gm.multiplierText) = multiplier.GetHandle();
        // Unlike on screen 2, the panel inside is named OfflineEarningSmallBg in both copies.
        engine::SceneObject& doubled = canvas.AddChild("Doubled");
        TextAt(doubled.AddChild("OfflineEarningSmallBg"), "MoneyEarn");
        (portrait ? gm.popupDoubleErningPort : gm.popupDoubleErning) = doubled.GetHandle();
        // This list and specialOfferPopup are shared by both orientations: each pass adds one
        // entry, so they end with the landscape object first and the portrait one second.
        gm.timeTextObj.push_back(TextAt(doubled, "Tip"));
        gm.specialOfferPopup.push_back(Object(canvas, "SpecialOffer"));
    }
}

// The world and what the tests read of it; a table of cases makes one per case.
struct MainScreenWorld {
    // The saved tutorial flags must be in the store before Load, because the controller decides at
    // start-up from them whether the buy-mode button shows. An empty vector saves nothing, which
    // gives the state of a first run.
    void Boot(bool withBoost = false, std::vector<bool> tutorial = {}) {
        h.Register("MainScene", [withBoost](engine::Scene& scene) { BuildMainScreenWorld(scene, withBoost); });
        if (!tutorial.empty()) h.store().Save("TotalTutorial", tutorial);
        h.Load("MainScene");
    }
    GameManager& Gm() { return h.Component<GameManager>("Managers/GameManager"); }
    double Cash() { return h.Component<MoneyManager>("Managers/MoneyManager").totalMoney; }
    // Dots have the same names in both copies and differ only by canvas, while portrait screens
    // also carry the Port suffix. These helpers read the object's own flag, so a screen can count
    // as shown even while its orientation is not the one in use.
    bool LandDot(int d) { return h.Find("Canvas/Bar/Dot" + std::to_string(d))->activeSelf(); }
    bool PortDot(int d) { return h.Find("CanvasPort/Bar/Dot" + std::to_string(d))->activeSelf(); }
    bool Screen(int n) { return h.Find("Canvas/Screen" + std::to_string(n))->activeSelf(); }
    bool ScreenPort(int n) { return h.Find("CanvasPort/Screen" + std::to_string(n) + "Port")->activeSelf(); }
    void Send(const char* type, engine::Payload payload = {}) { h.engine().GetBus().Send(type, std::move(payload)); }
    // Gives the payloads in sending order, so a comparison checks the number, order and values of
    // the messages at once. A payload that is not an integer becomes -1 and makes the comparison
    // fail instead of being dropped.
    std::vector<int> IntsSent(const char* type) {
        std::vector<int> out;
        for (const auto& record : h.bus().Sent(type)) out.push_back(record.payload.AsInt().value_or(-1));
        return out;
    }

    // Each world owns its harness, so a test that builds one world per case starts every case from
    // a fresh boot.
    harness::Harness h;
};

// Inheriting the world lets test bodies call Boot, Send and the rest directly. Tests that loop
// over cases with separate worlds leave this one unbooted and use a local one.
class MainScreen : public ::testing::Test, public MainScreenWorld {};

// ---- Buy mode -------------------------------------------------------------------------------

TEST_F(MainScreen, FourBuyModeTapsCycleTheModesLabelsAndBroadcasts) {
    // With every step done the button is there from the start, in mode 1.
    Boot(false, std::vector<bool>(14, true));
    ASSERT_TRUE(h.Active("Canvas/Bar/Multiplier"));
    EXPECT_EQ(h.Text("Canvas/Bar/Multiplier/Text"), "x1");
    struct Step {
        double mode;
        const char* label;
    };
    // The order is 1, 10, 100, 0 and back to 1. Mode 0 is the one labelled MAX, so code that reads
    // the mode must not use it as a plain factor.
    for (const Step& step : {Step{10, "x10"}, Step{100, "x100"}, Step{0, "MAX"}, Step{1, "x1"}}) {
        Gm().OnChangeMultiplier();
        EXPECT_EQ(Gm().multiplierNum, step.mode);
        EXPECT_EQ(h.Text("Canvas/Bar/Multiplier/Text"), step.label);
        EXPECT_EQ(h.Text("CanvasPort/Bar/Multiplier/Text"), step.label);
        EXPECT_EQ(h.bus().Last("OnUpdateMultiplier")->payload.AsDouble(), step.mode);
        EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), std::string("ChangeMultiplier:") + step.label);
    }
    EXPECT_EQ(h.bus().Count("OnUpdateMultiplier"), 4u);
    // Each tap closes step 8 and asks for step 9 ten seconds later.
    const auto* spin = h.bus().Last("OnShowTutorial");
    EXPECT_EQ(spin->payload.AsInt(), 9);
    EXPECT_FLOAT_EQ(spin->delay, 10.0f);
    EXPECT_EQ(IntsSent("OnCloseTutorial"), (std::vector<int>{8, 8, 8, 8}));
}

TEST_F(MainScreen, WithoutTheBuyModeStepsTheButtonWaitsForTheTutorial) {
    Boot();
    EXPECT_FALSE(h.Find("Canvas/Bar/Multiplier")->activeSelf());
    EXPECT_FALSE(h.Find("CanvasPort/Bar/Multiplier")->activeSelf());
    // The label stays empty until the button is first shown; the message below both reveals it and
    // fills in the text.
    EXPECT_EQ(h.Text("Canvas/Bar/Multiplier/Text"), "");
    EXPECT_EQ(h.bus().Count("OnShowMultiplierBtn"), 0u);
    Send("OnShowMultiplierBtn", engine::Payload(0));
    EXPECT_TRUE(h.Find("Canvas/Bar/Multiplier")->activeSelf());
    EXPECT_TRUE(h.Find("CanvasPort/Bar/Multiplier")->activeSelf());
    EXPECT_EQ(h.Text("CanvasPort/Bar/Multiplier/Text"), "x1");
}

TEST_F(MainScreen, AnyOfTheLaterTutorialStepsShowsTheButtonAtStart) {
    std::vector<bool> flags(14, false);
    // One flag is enough even though the steps before it are not done.
    flags[11] = true;
    Boot(false, flags);
    // Start-up shows the button by sending the same message that the tutorial would, and sends it
    // once.
    EXPECT_EQ(h.bus().Count("OnShowMultiplierBtn"), 1u);
    EXPECT_TRUE(h.Find("Canvas/Bar/Multiplier")->activeSelf());
}

// ---- Badges ---------------------------------------------------------------------------------

TEST_F(MainScreen, BadgesLightTheirDotsAndTheMenuButton) {
    Boot();
    EXPECT_FALSE(h.Find("Canvas/Bar/MenuDot")->activeSelf());
    struct Case {
        int code;
        int dot;
    };
    // Codes 1, 2 and 5 light the dot with their own number, while 11 is an upgrade badge and
    // lights dot 0. Lighting any of them also lights the menu button's dot.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{5, 5}, Case{11, 0}}) {
        Send("OnTriggerMenuNotifyOn", engine::Payload(c.code));
        EXPECT_TRUE(LandDot(c.dot)) << c.code;
        EXPECT_TRUE(PortDot(c.dot)) << c.code;
    }
    EXPECT_TRUE(Gm().menuNotify);
    EXPECT_TRUE(h.Find("Canvas/Bar/MenuDot")->activeSelf());
    EXPECT_TRUE(h.Find("CanvasPort/Bar/MenuDot")->activeSelf());
    EXPECT_FALSE(LandDot(3));
    EXPECT_FALSE(LandDot(4));
}

TEST_F(MainScreen, TheInvestorsDotSurvivesTheCashUpgradeDotGoingOff) {
    Boot();
    Send("OnTriggerMenuNotifyOn", engine::Payload(2));
    // Two badges are lit on different dots, 2 and 0, and only the second is withdrawn. Matching by
    // code must put out dot 0 and leave dot 2 alone.
    Send("OnTriggerMenuNotifyOn", engine::Payload(11));
    Send("OnTriggerMenuNotifyOff", engine::Payload(11));
    EXPECT_TRUE(LandDot(2));
    EXPECT_TRUE(PortDot(2));
    EXPECT_FALSE(LandDot(0));
    // The shared dot's off never touches the menu button's dot either.
    EXPECT_TRUE(h.Find("Canvas/Bar/MenuDot")->activeSelf());
}

TEST_F(MainScreen, TheSharedUpgradeDotGoesOutOnlyForTheBadgeThatLitItLast) {
    struct Case {
        const char* name;
        std::function<void(MainScreenWorld&)> putOut;
    };
    // Three ways to clear dot 0 after code 12 has lit it: the off message with the same code,
    // opening screen 3, and the reset message.
    const std::vector<Case> cases = {
        {"its own badge off", [](MainScreenWorld& t) { t.Send("OnTriggerMenuNotifyOff", engine::Payload(12)); }},
        {"opening the upgrades", [](MainScreenWorld& t) { t.Gm().OnShowScreen(3); }},
        {"the prestige reset", [](MainScreenWorld& t) { t.Send("OnRestMenuTriggers", engine::Payload(0)); }},
    };
    for (const Case& c : cases) {
        MainScreenWorld t;
        t.Boot();
        t.Send("OnTriggerMenuNotifyOn", engine::Payload(12));
        // Codes 11 and 13 share dot 0 with 12, but neither lit it last, so their off messages must
        // change nothing.
        t.Send("OnTriggerMenuNotifyOff", engine::Payload(11));
        t.Send("OnTriggerMenuNotifyOff", engine::Payload(13));
        EXPECT_TRUE(t.LandDot(0)) << c.name;
        c.putOut(t);
        EXPECT_FALSE(t.LandDot(0)) << c.name;
        EXPECT_FALSE(t.PortDot(0)) << c.name;
    }
}

TEST_F(MainScreen, AnUpgradeBadgeSelectsItsTabWithAClickWhetherOrNotTheScreenShows) {
    Boot();
    Gm().OnSwitchScreen(1);
    // Drops what start-up and the tab choice above sent, so the single PopButton counted below can
    // only come from the badge.
    h.bus().Clear();
    Send("OnTriggerMenuNotifyOn", engine::Payload(11));
    EXPECT_FALSE(Screen(3));
    // Code 11 belongs to tab 0. The tab's own flag is set even though screen 3 around it is
    // closed, so the right tab is in place when the screen opens later.
    EXPECT_TRUE(h.Find("Canvas/Screen3/Tab0")->activeSelf());
    EXPECT_FALSE(h.Find("Canvas/Screen3/Tab1")->activeSelf());
    EXPECT_TRUE(h.Find("CanvasPort/Screen3Port/Tab0")->activeSelf());
    EXPECT_EQ(IntsSent("PopButton"), (std::vector<int>{1}));
    // The code is kept after the dot is lit; the off messages of the shared dot are only obeyed
    // for the badge that lit it last.
    EXPECT_EQ(Gm().numUpG, 11);
    const auto* label = &h.Component<engine::Text>("Canvas/Screen3/TabBtn0/Name/Name");
    // The chosen tab's label is white and the others go black.
    EXPECT_EQ(label->color(), engine::Color::White());
    EXPECT_EQ(h.Component<engine::Text>("Canvas/Screen3/TabBtn1/Name/Name").color(), engine::Color::Black());
}

TEST_F(MainScreen, OpeningAScreenPutsItsLitDotOutAndAsksForItsTutorialStep) {
    Boot();
    struct Case {
        int screen;
        int code;  // badge that lights the screen's dot
        int dot;
        std::vector<int> shows;
        std::vector<int> closes;
    };
    // Screen and dot numbers do not run in parallel: screen 4 uses dot 5, screen 7 dot 2 and
    // screen 5 dot 4. Opening screen 1 closes step 3, screen 7 asks for step 5, screen 5 asks for
    // step 4, and screen 4 touches no step.
    const std::vector<Case> cases = {
        {1, 1, 1, {}, {3}},
        {4, 5, 5, {}, {}},
        {7, 2, 2, {5}, {}},
        {5, 4, 4, {4}, {}},
    };
    for (const Case& c : cases) {
        Send("OnTriggerMenuNotifyOn", engine::Payload(c.code));
        // Cleared after the badge is lit, so the lists below hold only what opening the screen
        // sends.
        h.bus().Clear();
        Gm().OnShowScreen(c.screen);
        EXPECT_TRUE(Screen(c.screen) && ScreenPort(c.screen)) << c.screen;
        EXPECT_FALSE(LandDot(c.dot)) << c.screen;
        // The dot goes out by way of an off message, sent once.
        EXPECT_EQ(IntsSent("OnTriggerMenuNotifyOff"), (std::vector<int>{c.dot})) << c.screen;
        EXPECT_EQ(IntsSent("OnShowTutorial"), c.shows) << c.screen;
        EXPECT_EQ(IntsSent("OnCloseTutorial"), c.closes) << c.screen;
        EXPECT_EQ(IntsSent("PopButton"), (std::vector<int>{1})) << c.screen;
    }
    // An unlit dot is not put out again.
    h.bus().Clear();
    // Screen 4's dot was put out in the second case and nothing has lit it since.
    Gm().OnShowScreen(4);
    EXPECT_EQ(h.bus().Count("OnTriggerMenuNotifyOff"), 0u);
    // Opening one screen closes the others; 0 closes them all.
    EXPECT_FALSE(Screen(5));
    Gm().OnShowScreen(0);
    // Screen 0 is left out of the check, which covers 1 to 14 in both copies.
    for (int n = 1; n < kScreens; ++n) EXPECT_FALSE(Screen(n) || ScreenPort(n)) << n;
}

// ---- Screens with their own rules -----------------------------------------------------------

TEST_F(MainScreen, TheBoostScreenWithNoVideosLeftShowsItsOtherVariant) {
    Boot(true);
    auto& boost = h.Component<TimeManager>("TimeManager");
    // With 3 videos left screen 8 opens; with 0 the same call opens screen 9 in its place. The
    // tutorial messages are the same either way: step 9 closes and step 10 is asked for half a
    // second later.
    for (const int limit : {3, 0}) {
        boost.adMultiplierLimit = limit;
        h.bus().Clear();
        Gm().OnShowScreen(8);
        EXPECT_EQ(Screen(8), limit != 0);
        EXPECT_EQ(Screen(9), limit == 0);
        EXPECT_EQ(ScreenPort(9), limit == 0);
        EXPECT_EQ(IntsSent("OnCloseTutorial"), (std::vector<int>{9}));
        const auto* show = h.bus().Last("OnShowTutorial");
        // Stops here if nothing was sent, since the next lines read through the pointer.
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->payload.AsInt(), 10);
        EXPECT_FLOAT_EQ(show->delay, 0.5f);
    }
}

TEST_F(MainScreen, TheShopOpensFromTheStoreAndFromGetMore) {
    Boot();
    // Both numbers open screen 14. They differ only in the button name that is sent along, which
    // tells where the player came from.
    for (const int n : {14, 15}) {
        h.bus().Clear();
        Gm().OnShowScreen(n);
        EXPECT_TRUE(Screen(14) && ScreenPort(14));
        EXPECT_EQ(*h.bus().Last("OnSetWhereIsButton")->payload.AsString(), n == 14 ? "StoreBtn" : "GetMoreBtn");
    }
    // The shop is still open from the loop at this point. Once the offer has been opened and
    // closed, the shop must be shut too.
    Gm().OnSpecialoffer();
    EXPECT_TRUE(h.Find("Canvas/SpecialOffer")->activeSelf());
    EXPECT_TRUE(h.Find("CanvasPort/SpecialOffer")->activeSelf());
    Send("OnCloseSpecialOffer", engine::Payload(0));
    EXPECT_FALSE(h.Find("Canvas/SpecialOffer")->activeSelf());
    EXPECT_FALSE(Screen(14));
}

TEST_F(MainScreen, TheUpgradesScreenAsksForStepThirteenOnlyWithAnUpgradeToBuy) {
    struct Case {
        bool buyable;
        bool step12Done;
        std::vector<int> closes;
        std::vector<int> shows;
    };
    // With something to buy, step 12 closes and 13 is asked for. With nothing to buy and step 12
    // still open, both are closed and none is asked for. With nothing to buy and step 12 already
    // done, no tutorial message is sent.
    const std::vector<Case> cases = {
        {true, true, {12}, {13}},
        {false, false, {12, 13}, {}},
        {false, true, {}, {}},
    };
    for (const Case& c : cases) {
        MainScreenWorld t;
        std::vector<bool> flags(14, false);
        flags[12] = c.step12Done;
        t.Boot(false, flags);
        // Replaces the controller's own check after start-up, so the case decides whether an
        // upgrade can be bought without any upgrades in the scene.
        t.Gm().hasAvailableToBuy = [buyable = c.buyable] { return buyable; };
        t.h.bus().Clear();
        t.Gm().OnShowScreen(3);
        EXPECT_EQ(t.IntsSent("OnCloseTutorial"), c.closes) << c.buyable << c.step12Done;
        EXPECT_EQ(t.IntsSent("OnShowTutorial"), c.shows) << c.buyable << c.step12Done;
    }
}

// ---- Offline earnings -----------------------------------------------------------------------

TEST_F(MainScreen, TheOfferShowsTheTimeAwayUnwrappedAndBothAmounts) {
    Boot();
    // The payload is the amount earned, then the seconds away. 25 * 3600 + 61 is 90061 seconds,
    // which must read 25:01:01 and not wrap to 01:01:01.
    Send("OnCheckReward", engine::Payload(std::vector<double>{1234.5, 25 * 3600 + 61}));
    EXPECT_TRUE(Screen(2) && ScreenPort(2));
    for (const std::string copy : {"Canvas/Screen2/OfflineEarningSmallBg/", "CanvasPort/Screen2Port/OfflineEarningBigBg/"}) {
        EXPECT_EQ(h.Text(copy + "TimeText"), "You were offline for 25:01:01");
        // Cents appear only when there are some: 1234.5 gives $1,234.50, while its double, 2469,
        // is written without decimals.
        EXPECT_EQ(h.Text(copy + "MoneyEarn"), "$1,234.50");
        EXPECT_EQ(h.Component<engine::Text>(copy + "DoubleEarnText").text(),
                  "Watch Ad for <color=#00FF01FF>double earnings </color> ($2,469)");
    }
    // No ad service in this world: the watch buttons say so and cannot be pressed.
    EXPECT_EQ(h.Text("Canvas/Screen2/OfflineEarningSmallBg/WatchBtn/Text"), "No Ads Available");
    EXPECT_FALSE(h.Component<engine::Button>("CanvasPort/Screen2Port/OfflineEarningBigBg/WatchAdBtn").interactable());
}

TEST(OfflineTimeText, HoursRunPastADayAndPastNinetyNine) {
    EXPECT_EQ(GameManager::OfflineTimeText(60), "You were offline for 00:01:00");
    EXPECT_EQ(GameManager::OfflineTimeText(3600), "You were offline for 01:00:00");
    // 363599 seconds. The hours take a third digit instead of being cut to two.
    EXPECT_EQ(GameManager::OfflineTimeText(100 * 3600 + 59 * 60 + 59), "You were offline for 100:59:59");
}

// The offer is paid once: collecting again, or the doubled claim after a collect, pays nothing more.
TEST_F(MainScreen, TheOfferPaysOnceWhicheverWayItIsTaken) {
    struct Case {
        const char* name;
        std::function<void(MainScreenWorld&)> take;
        double paid;
    };
    // A plain collect pays the 100 offered and a claim after the video pays 200. Whichever comes
    // first settles the offer, so the sums are never added to 300.
    const std::vector<Case> cases = {
        {"collect twice",
         [](MainScreenWorld& t) {
             t.Gm().OnCollectOffline();
             t.Gm().OnCollectOffline();
         },
         100.0},
        {"collect, then the video and the claim",
         [](MainScreenWorld& t) {
             t.Gm().OnCollectOffline();
             t.Send("OnDoubleScreen", engine::Payload(0));
             t.Gm().OnClaimDoubleEarningOffline();
         },
         100.0},
        {"the video, then claim twice",
         [](MainScreenWorld& t) {
             t.Send("OnDoubleScreen", engine::Payload(0));
             t.Gm().OnClaimDoubleEarningOffline();
             t.Gm().OnClaimDoubleEarningOffline();
         },
         200.0},
        {"the video and claim, then collect",
         [](MainScreenWorld& t) {
             t.Send("OnDoubleScreen", engine::Payload(0));
             t.Gm().OnClaimDoubleEarningOffline();
             t.Gm().OnCollectOffline();
         },
         200.0},
    };
    for (const Case& c : cases) {
        MainScreenWorld t;
        t.Boot();
        t.Send("OnCheckReward", engine::Payload(std::vector<double>{100.0, 600.0}));
        // Leaves only messages from the case itself, so the count of OnIncrementMoney is the
        // number of payments.
        t.h.bus().Clear();
        c.take(t);
        // A fresh world starts with no cash, so the wallet's total is exactly what was paid.
        EXPECT_DOUBLE_EQ(t.Cash(), c.paid) << c.name;
        EXPECT_EQ(t.h.bus().Count("OnIncrementMoney"), 1u) << c.name;
        EXPECT_FALSE(t.Gm().offlineOfferOpen()) << c.name;
        // The offered amount stays on record until the next offer.
        EXPECT_EQ(t.Gm().OfflineNum, 100.0) << c.name;
    }
}

TEST_F(MainScreen, TheVideoClosesTheOfferScreenAndShowsTwiceTheAmountWithATip) {
    Boot();
    Send("OnCheckReward", engine::Payload(std::vector<double>{1500.0, 600.0}));
    h.bus().Clear();
    Send("OnDoubleScreen", engine::Payload(0));
    EXPECT_FALSE(Screen(2));
    // Twice the 1500 offered. This is only the display; the money arrives with the claim further
    // down.
    EXPECT_EQ(h.Text("Canvas/Doubled/OfflineEarningSmallBg/MoneyEarn"), "$3,000");
    EXPECT_EQ(h.Text("CanvasPort/Doubled/OfflineEarningSmallBg/MoneyEarn"), "$3,000");
    EXPECT_TRUE(h.Find("CanvasPort/Doubled")->activeSelf());
    const std::vector<std::string>& tips = Gm().tipsMessage;
    // The test accepts any entry of the list, as it does not fix which tip is chosen. What it does
    // require is that both copies show the same one.
    EXPECT_NE(std::find(tips.begin(), tips.end(), h.Text("Canvas/Doubled/Tip")), tips.end());
    EXPECT_EQ(h.Text("Canvas/Doubled/Tip"), h.Text("CanvasPort/Doubled/Tip"));
    EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Done_WatchOffline");

    Gm().OnClaimDoubleEarningOffline();
    EXPECT_DOUBLE_EQ(Cash(), 3000.0);
    EXPECT_FALSE(h.Find("Canvas/Doubled")->activeSelf());
    EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "CollectOfflineDouble");
}

TEST_F(MainScreen, ANewOfferReplacesOneNotPaidAndTheRatePromptGetsItsTurnOnPayment) {
    Boot();
    int turns = 0;
    // Counts how often the controller gives the rate prompt its turn.
    Gm().OnCheckIfHasRateReview = [&turns] { ++turns; };
    Send("OnCheckReward", engine::Payload(std::vector<double>{100.0, 600.0}));
    Send("OnCheckReward", engine::Payload(std::vector<double>{70.0, 420.0}));
    Gm().OnCollectOffline();
    // The second offer takes the place of the first, so 70 is paid and not 170.
    EXPECT_DOUBLE_EQ(Cash(), 70.0);
    EXPECT_EQ(turns, 1);
    // With no offer open, collecting pays nothing and so gives the prompt no further turn.
    Gm().OnCollectOffline();
    EXPECT_EQ(turns, 1);
}

// ---- Orientation ----------------------------------------------------------------------------

TEST_F(MainScreen, TheCopiesFollowTheDeviceAndReportEachTurn) {
    Boot();
    engine::Device& device = h.engine().GetDevice();
    EXPECT_TRUE(Gm().landscapecheck);
    EXPECT_TRUE(h.Find("Root")->activeSelf());
    EXPECT_FALSE(h.Find("RootPort")->activeSelf());
    // The orientation found at start-up is not reported, only later turns are.
    EXPECT_EQ(h.bus().Count("OnGA_Report_New"), 0u);

    device.SetOrientation(engine::Orientation::Portrait);
    // The turn is noticed while a frame runs, so the device must be set first and then stepped.
    h.Step();
    EXPECT_TRUE(Gm().portraitcheck);
    EXPECT_FALSE(h.Find("Root")->activeSelf());
    EXPECT_TRUE(h.Find("RootPort")->activeSelf());
    // The canvases are switched by their enabled flag, while the root objects above are switched
    // active or inactive.
    EXPECT_FALSE(h.Component<engine::Canvas>("Canvas").enabled());
    EXPECT_TRUE(h.Component<engine::Canvas>("CanvasPort").enabled());
    const auto* report = h.bus().Last("OnGA_Report_New");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(*report->payload.AsStrings(), (std::vector<std::string>{"Orientation", "MainScene_Portrait"}));

    // Lying flat changes nothing; the same orientation again reports nothing.
    device.SetOrientation(engine::Orientation::FaceUp);
    h.Step(3);
    // Upside down is still portrait, so after lying flat the layout is the same as before and the
    // count stays at the one earlier report.
    device.SetOrientation(engine::Orientation::PortraitUpsideDown);
    h.Step(3);
    EXPECT_EQ(h.bus().Count("OnGA_Report_New"), 1u);

    device.SetOrientation(engine::Orientation::LandscapeRight);
    h.Step();
    // The report names the exact side, LandscapeRight, although both landscape sides use the same
    // copy.
    EXPECT_EQ(*h.bus().Last("OnGA_Report_New")->payload.AsStrings(), (std::vector<std::string>{"Orientation", "MainScene_LandscapeRight"}));
    EXPECT_TRUE(h.Component<engine::Canvas>("Canvas").enabled());
    // A screen's own shown flag is left as it was.
    EXPECT_FALSE(Screen(2));
}

TEST_F(MainScreen, AFlatDeviceStartsByTheScreensShape) {
    // Must be set before Boot, as start-up picks the copy. Lying flat gives no direction, so the
    // 720 by 1280 screen, taller than wide, decides for portrait.
    h.engine().GetDevice().SetOrientation(engine::Orientation::FaceUp);
    h.engine().GetDevice().SetScreen({720, 1280});
    Boot();
    EXPECT_TRUE(Gm().portraitcheck);
    EXPECT_FALSE(Gm().landscapecheck);
    EXPECT_TRUE(Gm().StartApp);
}

TEST_F(MainScreen, TheMenuButtonsDotPulsesGreenUntilTheMenuOpens) {
    Boot();
    Send("OnTriggerMenuNotifyOn", engine::Payload(1));
    const auto* dot = &h.Component<engine::Image>("Canvas/Bar/MenuDot");
    // Each starts at the opposite end of the range, so the first frame's alpha replaces them.
    // After 150 frames they hold the extremes of the pulse, which must come close to 0 and 1.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        h.Step();
        lowest = std::min(lowest, dot->color().a);
        highest = std::max(highest, dot->color().a);
        EXPECT_GT(dot->color().g, 0.99f);
    }
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);

    Gm().OnShowMenu();
    EXPECT_TRUE(h.Find("Canvas/Bar/Menu")->activeSelf());
    // The alpha is set while a frame runs. Opening the menu makes the dot fully clear but leaves
    // its object active; only closing the menu switches the object off.
    h.Step();
    EXPECT_EQ(dot->color().a, 0.0f);
    EXPECT_TRUE(h.Find("Canvas/Bar/MenuDot")->activeSelf());
    Gm().OnCloseMenu();
    EXPECT_FALSE(h.Find("Canvas/Bar/MenuDot")->activeSelf());
    EXPECT_FALSE(h.Find("CanvasPort/Bar/Menu")->activeSelf());
}

}  // namespace
}  // namespace game_test
