// The main screen of "MainScene" as a player meets it: the menu and its screens in both
// orientations, the badge dots, the stats screen, and the offline offer after time away.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/economy/game_manager.h"
#include "game/economy/generator_script.h"
#include "game/economy/money_manager.h"
#include "game/economy/wealth_titles.h"
#include "game/services/ad_manager_script.h"
#include "harness/harness.h"
#include "scenes/main_screen.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

// IDLE_SOURCE_DIR comes from the build as a string literal, so the data file is found whatever
// directory the test is run from.
const std::filesystem::path kData = std::filesystem::path(IDLE_SOURCE_DIR) / "data";

constexpr const char* kView = "MainScreen/LandScape/WorldView";
constexpr const char* kViewPort = "MainScreen/Portrait/WorldViewPort";
// These entries lie inside the Menu object, which a click on MenuBtn opens. In portrait they are
// split: four sit on the bottom bar, in view at once, and the other four sit in MenuPort.
constexpr const char* kMenuEntries = "MainScreen/LandScape/WorldView/Menu/Bar/Entries";
constexpr const char* kBarEntries = "MainScreen/Portrait/WorldViewPort/BottomBar/Entries";
constexpr const char* kMenuEntriesPort = "MainScreen/Portrait/WorldViewPort/MenuPort/Panel/Entries";
// The two copies differ in more than the Port suffix here: the window's background is the small
// one in landscape and the big one in portrait.
constexpr const char* kOffline = "OfflineScreen/LandScape/OfflinePanel/OfflineEarningSmallBg/Window/Body";
constexpr const char* kOfflinePort = "OfflineScreen/Portrait/OfflinePanelPort/OfflineEarningBigBg/Window/Body";
// The popup with the doubled amount belongs to MainScreen and not to OfflineScreen, so it can be
// open while the offline panel is closed.
constexpr const char* kDoubled = "MainScreen/Popups/LandScape/DoubleEarning";
constexpr const char* kManagersList = "ManagersScreen/LandScape/ManagersPanel/Window/Window/Body/Lists/Managers/Scroll/Content";

struct MainScreenTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};

    std::string At(const char* base, const std::string& rest) const { return std::string(base) + "/" + rest; }
    game::GameManager& Gm() { return h.Component<game::GameManager>("Managers/GameManager"); }
    game::MoneyManager& Wallet() { return h.Component<game::MoneyManager>("Managers/MoneyManager"); }
    void Send(const char* type, engine::Payload payload) { h.engine().GetBus().Send(type, std::move(payload)); }
    // The orientation of the canvas an element is drawn on.
    static engine::CanvasOrientation CanvasOf(const engine::SceneObject& object) {
        // Starts at the object itself and climbs through its parents, so the nearest canvas
        // decides.
        for (const engine::SceneObject* o = &object; o; o = o->parent()) {
            if (const auto* canvas = o->GetComponent<engine::Canvas>()) return canvas->orientation();
        }
        // The ASSERT macros return nothing and cannot be used in a function that returns a value.
        // ADD_FAILURE marks the test as failed and carries on, and the value returned after it
        // merely satisfies the signature.
        ADD_FAILURE() << object.Path() << " is on no canvas";
        return engine::CanvasOrientation::Landscape;
    }
    // Goes in by the splash screen, as a real start does, and not straight to MainScene. The
    // result is false if 2000 steps were not enough, so callers assert it.
    bool EnterFromTheSplash() {
        h.Load("sabelton_SplashScreen");
        return h.StepUntil([this] { return h.SceneName() == "MainScene"; }, 2000);
    }
};

// ---- The frame --------------------------------------------------------------------------

TEST_F(MainScreenTest, FifteenScreensSixDotsAndThreeTabsInBothCopies) {
    h.Load("MainScene");
    const game::GameManager& gm = Gm();
    // 15 opens the shop from its "get more" button; 16 is the milestone gallery.
    ASSERT_EQ(gm.GameScreens.size(), 17u);
    ASSERT_EQ(gm.GameScreensPort.size(), 17u);
    EXPECT_EQ(gm.GameScreens[15].Get(), nullptr);
    // 10 and 11, the spin wheel and the explorations, open and close by themselves: no other
    // screen hides them.
    for (size_t n : {10u, 11u}) {
        EXPECT_EQ(gm.GameScreens[n].Get(), nullptr) << n;
        EXPECT_EQ(gm.GameScreensPort[n].Get(), nullptr) << n;
    }
    EXPECT_EQ(gm.GameScreens[16].Get(), h.Find("GalleryScreen/LandScape/GalleryPanel"));
    EXPECT_EQ(gm.GameScreensPort[16].Get(), h.Find("GalleryScreen/Portrait/GalleryPanelPort"));
    // Slots 10, 11 and 15 are empty by design and are left out here. The others must be filled in
    // both lists before they are dereferenced.
    for (size_t n = 0; n < 15; ++n) {
        if (n == 10 || n == 11) continue;
        ASSERT_NE(gm.GameScreens[n].Get(), nullptr) << n;
        ASSERT_NE(gm.GameScreensPort[n].Get(), nullptr) << n;
        // Checking the canvas as well as the pointer catches a panel filed in the wrong list,
        // which would open on the canvas that is switched off.
        EXPECT_EQ(CanvasOf(*gm.GameScreens[n].Get()), engine::CanvasOrientation::Landscape) << n;
        EXPECT_EQ(CanvasOf(*gm.GameScreensPort[n].Get()), engine::CanvasOrientation::Portrait) << n;
    }
    // The screens other builders made are placed by number.
    EXPECT_EQ(gm.GameScreens[1].Get(), h.Find("ManagersScreen/LandScape/ManagersPanel"));
    EXPECT_EQ(gm.GameScreens[7].Get(), h.Find("InvestorsScreen/LandScape/InvestorsPanel"));
    EXPECT_EQ(gm.GameScreensPort[8].Get(), h.Find("BoostPopup/Portrait/BoostPanelPort"));
    // Slots 8 and 9 share one panel, so code that walks this list meets the boost popup twice.
    EXPECT_EQ(gm.GameScreens[9].Get(), gm.GameScreens[8].Get());
    EXPECT_EQ(gm.GameScreens[0].Get(), h.Find(kView));
    ASSERT_EQ(gm.menucircle.size(), 6u);
    ASSERT_EQ(gm.menucirclePort.size(), 6u);
    for (size_t d = 0; d < 6; ++d) {
        ASSERT_NE(gm.menucircle[d].Get(), nullptr) << d;
        ASSERT_NE(gm.menucirclePort[d].Get(), nullptr) << d;
        EXPECT_FALSE(gm.menucircle[d].Get()->activeSelf()) << d;
    }
    ASSERT_EQ(gm.UpgradeScreen.size(), 3u);
    ASSERT_EQ(gm.upBtnPort.size(), 3u);
    EXPECT_TRUE(gm.UpgradeScreen[0].Get()->activeSelf());
    EXPECT_FALSE(gm.UpgradeScreenPort[2].Get()->activeSelf());
    // Starts at 1 because slot 0 is the world view, the screen the scene opens on.
    for (size_t n = 1; n < 15; ++n) {
        if (n == 10 || n == 11) continue;
        EXPECT_FALSE(gm.GameScreens[n].Get()->activeSelf()) << n;
    }
}

TEST_F(MainScreenTest, TheMenuEntriesOpenTheirScreensInEachOrientation) {
    // A boss past the tutorial: the Empire entry shows once it reaches the spin wheel.
    h.store().Save("TotalTutorial", std::vector<bool>(14, true));
    // The finished tutorial is stored before the load, so the scene finds it in the save when it
    // comes up.
    h.Load("MainScene");
    struct Entry {
        const char* item;
        const char* panel;
    };
    const std::vector<Entry> entries = {
        {"Managers", "ManagersScreen/LandScape/ManagersPanel"},
        {"Upgrades", "UpgradesScreen/LandScape/UpgradesPanel"},
        {"Godfathers", "InvestorsScreen/LandScape/InvestorsPanel"},
        {"Boost", "BoostPopup/LandScape/BoostPanel"},
        {"Stats", "StatsScreen/LandScape/StatsPanel"},
        {"Empire", "EmpireScreen/LandScape/EmpirePanel"},
        {"Shop", "ShopScreen/LandScape/ShopPanel"},
        {"Settings", "SettingsScreen/LandScape/SettingsPanel"},
    };
    // The menu is opened again in each round because choosing an entry closes it. The screen from
    // the round before is left open, so each entry also has to work from another screen.
    for (const Entry& e : entries) {
        ASSERT_TRUE(h.Click(At(kView, "MenuBtn")));
        EXPECT_TRUE(h.Active(At(kView, "Menu")));
        ASSERT_TRUE(h.Click(At(kMenuEntries, e.item)));
        EXPECT_FALSE(h.Active(At(kView, "Menu"))) << e.item;
        EXPECT_TRUE(h.Active(e.panel)) << e.item;
    }
    // Back to the world before the turn, so that the portrait half does not begin with the
    // settings open.
    Gm().OnShowScreen(0);

    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    h.Step();
    // Four screens are opened in a row without closing one. The last, Boost, must be showing, and
    // the first must have been hidden on the way.
    for (const char* item : {"Managers", "Upgrades", "Godfathers", "Boost"}) {
        ASSERT_TRUE(h.Click(At(kBarEntries, item)));
    }
    EXPECT_TRUE(h.Active("BoostPopup/Portrait/BoostPanelPort"));
    EXPECT_FALSE(h.Find("ManagersScreen/Portrait/ManagersPanelPort")->activeSelf());
    for (const char* item : {"Stats", "Empire", "Shop", "Settings"}) {
        ASSERT_TRUE(h.Click(At(kBarEntries, "MenuBtnPort")));
        ASSERT_TRUE(h.Click(At(kMenuEntriesPort, item))) << item;
    }
    EXPECT_TRUE(h.Active("SettingsScreen/Portrait/SettingsPanelPort"));
    // A screen's own close button returns to the world with the usual click.
    h.bus().Clear();
    ASSERT_TRUE(h.Click("SettingsScreen/Portrait/SettingsPanelPort/Window/Window/Close"));
    EXPECT_FALSE(h.Find("SettingsScreen/Portrait/SettingsPanelPort")->activeSelf());
    // The bus was cleared just before the click, so a count of 1 means that this one close button
    // sounded exactly once.
    EXPECT_EQ(h.bus().Count("PopButton"), 1u);
}

TEST_F(MainScreenTest, EveryCanvasFollowsTheDeviceAndAScreenStaysOpenAcrossATurn) {
    h.Load("MainScene");
    // Number 4 is the stats screen. It is opened in landscape so that its portrait copy can be
    // looked for after the turn.
    Gm().OnShowScreen(4);
    h.engine().GetDevice().SetOrientation(engine::Orientation::Portrait);
    // The turn is checked after one frame, which is all the canvases get to follow the device.
    h.Step();
    std::vector<engine::Canvas*> canvases;
    // Canvases hang under several root objects, so they are gathered root by root into one vector.
    for (const auto& root : h.engine().activeScene()->roots()) root->GetComponentsInChildren(canvases);
    size_t portraits = 0;
    for (const engine::Canvas* canvas : canvases) {
        const bool portrait = canvas->orientation() == engine::CanvasOrientation::Portrait;
        portraits += portrait ? 1 : 0;
        // Comparing the two flags covers both directions: portrait canvases must be on and
        // landscape ones off.
        EXPECT_EQ(canvas->enabled(), portrait) << canvas->gameObject().Path();
    }
    // Guards the loop above, which would pass just as well if it had found no portrait canvas at
    // all.
    EXPECT_GT(portraits, 5u);
    EXPECT_TRUE(h.Active("StatsScreen/Portrait/StatsPanelPort"));
    EXPECT_TRUE(h.Active("CanvasPortrait"));
    EXPECT_FALSE(h.Active("CanvasLandscape"));
    EXPECT_TRUE(h.Active(kViewPort));
    const auto* report = h.bus().Last("OnGA_Report_New");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(*report->payload.AsStrings(), (std::vector<std::string>{"Orientation", "MainScene_Portrait"}));
}

TEST_F(MainScreenTest, TheBuyModeButtonComesWithTheFirstManagerAndReachesTheCards) {
    h.Load("MainScene");
    EXPECT_FALSE(h.Find(At(kView, "MultiplierBtn"))->activeSelf());
    // The wallet is paid directly with enough for the first hire, because earning it through the
    // cards is not part of this test.
    Wallet().OnIncrementMoney(5000.0);
    Gm().OnShowScreen(1);
    ASSERT_TRUE(h.Click(At(kManagersList, "Manager0/HireBtn")));
    // The hire asks the tutorial for step 8, whose showing brings the button; without the
    // tutorial the controller hears the same message the tutorial sends.
    EXPECT_EQ(h.bus().Last("OnShowTutorial")->payload.AsInt(), 8);
    Send("OnShowMultiplierBtn", engine::Payload(0));
    ASSERT_TRUE(h.Active(At(kView, "MultiplierBtn")));
    EXPECT_EQ(h.Text(At(kView, "MultiplierBtn/Text")), "x1");
    ASSERT_TRUE(h.Click(At(kView, "MultiplierBtn")));
    // The click was on the landscape button and the text is read from the portrait one, so both
    // must show the same mode.
    EXPECT_EQ(h.Text(At(kViewPort, "MultiplierBtnPort/Text")), "x10");
    // The card gets three frames to take over the new mode before its own label is read.
    h.Step(3);
    EXPECT_EQ(h.Text("Generators/LandScape/Miner/upBtn/textMultiplier"), "x10");
}

TEST_F(MainScreenTest, BadgesLightTheEntriesWhereThePlayerLooks) {
    h.Load("MainScene");
    // The number picks the entry: 2 lights Godfathers and 5 lights Stats, in the menu and on the
    // bar alike.
    Send("OnTriggerMenuNotifyOn", engine::Payload(2));
    Send("OnTriggerMenuNotifyOn", engine::Payload(5));
    // The menu is still closed here, so the dot's own flag is read. The dot on MenuBtn is in view
    // and has to be active in full.
    EXPECT_TRUE(h.Find(At(kMenuEntries, "Godfathers/Dot"))->activeSelf());
    EXPECT_TRUE(h.Find(At(kBarEntries, "Godfathers/Dot"))->activeSelf());
    EXPECT_TRUE(h.Find(At(kMenuEntriesPort, "Stats/Dot"))->activeSelf());
    EXPECT_TRUE(h.Active(At(kView, "MenuBtn/MenuDot")));
    ASSERT_TRUE(h.Click(At(kView, "MenuBtn")));
    ASSERT_TRUE(h.Click(At(kMenuEntries, "Stats")));
    // Opening a screen puts out its own dot and no other, so Godfathers stays lit.
    EXPECT_FALSE(h.Find(At(kMenuEntries, "Stats/Dot"))->activeSelf());
    EXPECT_TRUE(h.Find(At(kMenuEntries, "Godfathers/Dot"))->activeSelf());
}

// ---- Stats ------------------------------------------------------------------------------

TEST(StatsTexts, TheDataFileHasThePartsRowsAndTitles) {
    auto texts = scenes::StatsTexts::Read(kData / "texts/stats.json");
    ASSERT_TRUE(texts.ok()) << texts.message();
    ASSERT_EQ(texts->rows.size(), 6u);
    // The game calls its investors Godfathers everywhere the player reads.
    EXPECT_EQ(texts->rows[3].label, "Total Godfathers");
    // The label is what the player reads, while the key keeps the game's internal name. A new
    // wording therefore changes the label and leaves the key alone.
    EXPECT_EQ(texts->rows[3].key, "TotalAngel");
    EXPECT_EQ(texts->rows[4].label, "Godfathers Spent");
    EXPECT_EQ(texts->rows[4].key, "TotalAngelSacrifice");
    EXPECT_EQ(texts->rows[5].kind, "number");
    // The lengths must match before the loop, which indexes both lists. The file and the table in
    // the code hold the same titles in the same order, so a change to one needs the same change in
    // the other.
    ASSERT_EQ(texts->wealthTitles.size(), game::WealthTitles::kCount);
    for (size_t i = 0; i < texts->wealthTitles.size(); ++i) {
        EXPECT_EQ(texts->wealthTitles[i], game::WealthTitles::Titles()[i]) << i;
    }
}

// One faulty document and the field its message must name. An empty field means that the fault
// lies in the document as a whole.
struct BadTexts {
    const char* text;
    const char* field;
};

class StatsTextsFaults : public ::testing::TestWithParam<BadTexts> {};

TEST_P(StatsTextsFaults, NameTheFileAndTheField) {
    // Parse gets the text itself, and the file name is passed along for the message, so no such
    // file has to exist.
    auto texts = scenes::StatsTexts::Parse(GetParam().text, "texts/Test.json");
    ASSERT_FALSE(texts.ok());
    EXPECT_NE(texts.message().find("texts/Test.json"), std::string::npos) << texts.message();
    // A fault of the document as a whole names no field.
    if (*GetParam().field == '\0') {
        EXPECT_EQ(texts.message(), "texts/Test.json: not valid JSON");
    } else {
        // The name is searched for with its quotes, so "rows[0].kind" must appear in full, with
        // the row counted from 0.
        EXPECT_NE(texts.message().find(std::string("\"") + GetParam().field + "\""), std::string::npos) << texts.message();
    }
}

// In order: text that is not JSON, no rows, a row without a kind, an unknown kind, an empty label,
// and one title where WealthTitles::kCount are needed. The second case also has too few titles,
// yet must name "rows", so the rows are checked first.
INSTANTIATE_TEST_SUITE_P(
    StatsTexts, StatsTextsFaults,
    ::testing::Values(BadTexts{"[", ""}, BadTexts{R"({"wealthTitles": []})", "rows"},
                      BadTexts{R"({"rows": [{"label": "Cash", "key": "TotalMoney"}]})", "rows[0].kind"},
                      BadTexts{R"({"rows": [{"label": "Cash", "key": "TotalMoney", "kind": "euros"}]})", "rows[0].kind"},
                      BadTexts{R"({"rows": [{"label": "", "key": "TotalMoney", "kind": "money"}]})", "rows[0].label"},
                      BadTexts{R"({"rows": [{"label": "Cash", "key": "TotalMoney", "kind": "money"}], "wealthTitles": ["a"]})",
                               "wealthTitles"}));

TEST_F(MainScreenTest, TheStatsScreenNamesTheFortuneAndLightsItsDotWhenItGrows) {
    h.Load("MainScene");
    // The stats texts are not written at once, so the test lets time pass before it reads them,
    // here and after the payday below.
    h.StepSeconds(1.6f);
    EXPECT_EQ(h.Text("StatsScreen/LandScape/StatsPanel/Window/Window/Body/ProfileName"), "Hundredaire");
    EXPECT_EQ(h.Text("StatsScreen/Portrait/StatsPanelPort/Window/Window/Body/Row0/Black/Text"), "$0");
    Send("OnIncrementMoney", engine::Payload(2e6));
    h.StepSeconds(3.1f);
    // The comparison is exact, and the title text begins with a space.
    EXPECT_EQ(h.Text("StatsScreen/LandScape/StatsPanel/Window/Window/Body/ProfileName"), " millionaire");
    EXPECT_EQ(h.Text("StatsScreen/LandScape/StatsPanel/Window/Window/Body/Row2/Black/Text"), "$2 Million");
    EXPECT_TRUE(h.Find(At(kMenuEntries, "Stats/Dot"))->activeSelf());
}

// ---- Offline earnings -------------------------------------------------------------------

// The whole road: hire a manager, quit, an hour later start again, collect.
TEST_F(MainScreenTest, AnHourAwayWithAManagerIsOfferedAndCollectedOnce) {
    ASSERT_TRUE(EnterFromTheSplash());
    h.Step();
    Send("OnIncrementMoney", engine::Payload(1000.0));
    ASSERT_TRUE(h.Click(At(kView, "MenuBtn")));
    ASSERT_TRUE(h.Click(At(kMenuEntries, "Managers")));
    ASSERT_TRUE(h.Click(At(kManagersList, "Manager0/HireBtn")));
    // The hire must already be in the save at this point, because the restart below leaves the
    // game nothing else to remember it by.
    ASSERT_TRUE(h.store().Load("btnName_Miner?tag=HasManager", false));
    h.StepSeconds(2.0f);

    h.Restart();
    // The clock moves between the restart and the next start, so the game is closed for the whole
    // hour.
    h.AdvanceClock(3600.0);
    ASSERT_TRUE(EnterFromTheSplash());
    ASSERT_TRUE(h.StepUntil([this] { return h.Active("OfflineScreen/LandScape/OfflinePanel"); }, 300));
    const auto* offer = h.bus().Last("OnCheckReward");
    ASSERT_NE(offer, nullptr);
    const double reward = (*offer->payload.AsDoubles())[0];
    const double perCycle = h.Component<game::GeneratorScript>("Generators/LandScape/Miner").earningsPerCycle;
    // 3600 / 5 = 720, times a tenth of the card's profit per cycle: a profit of 1 gives about 72.
    // The comparison is exact, so the float 0.1f is widened to double, which is not the same
    // number as 0.1.
    EXPECT_EQ(reward, 3600.0 / 5.0 * (perCycle * static_cast<double>(0.1f)));
    EXPECT_EQ(h.Text(At(kOffline, "TimeText")), "You were offline for 01:00:00");
    // The wallet's own formatter builds the expected text, so this line checks the amount shown
    // and not the style of writing numbers.
    EXPECT_EQ(h.Text(At(kOffline, "MoneyEarn")), "$" + Wallet().GetStringForValue(reward));
    EXPECT_EQ(h.Text(At(kOfflinePort, "MoneyEarn")), h.Text(At(kOffline, "MoneyEarn")));

    // Read right before the click. The hired manager keeps earning, so a balance taken before more
    // frames ran could miss a payout.
    const double before = Wallet().totalMoney;
    ASSERT_TRUE(h.Click(At(kOffline, "Buttons/CollectBtn")));
    EXPECT_EQ(Wallet().totalMoney, before + reward);
    EXPECT_FALSE(h.Active("OfflineScreen/LandScape/OfflinePanel"));
    // The new balance must be in the save as soon as it is collected, or quitting now would lose
    // the reward.
    EXPECT_EQ(h.store().Load("TotalMoney_MainScene", 0.0), before + reward);
}

TEST_F(MainScreenTest, ARunningBoostRaisesTheOfferThroughTheCardsProfit) {
    h.Load("MainScene");
    Send("OnIncrementMoney", engine::Payload(1000.0));
    Gm().OnShowScreen(1);
    ASSERT_TRUE(h.Click(At(kManagersList, "Manager0/HireBtn")));
    auto* miner = &h.Component<game::GeneratorScript>("Generators/LandScape/Miner");
    const double plain = miner->earningsPerCycle;
    Send("OnStartAdMultiplierTime", engine::Payload(0));
    h.StepSeconds(1.6f);
    // The boost has to reach the card before the pause, because the offer is worked out from the
    // card's raised profit.
    ASSERT_EQ(miner->earningsPerCycle, 2.0 * plain);
    // The clock moves between Pause and Resume, so the time away is spent in the background and
    // the scene stays loaded.
    h.Pause();
    h.AdvanceClock(600.0);
    h.Resume();
    h.StepSeconds(1.6f);
    const auto* offer = h.bus().Last("OnCheckReward");
    ASSERT_NE(offer, nullptr);
    // 600 / 5 = 120, times a tenth of the doubled profit: a plain profit of 1 gives about 24,
    // where it would be 12 without the boost.
    EXPECT_EQ((*offer->payload.AsDoubles())[0], 600.0 / 5.0 * (2.0 * plain * static_cast<double>(0.1f)));
}

TEST_F(MainScreenTest, ArrivingByTravelOffersNothing) {
    h.Load("MainScene");
    // The flag is written straight into the save with no hire, and an offer still follows, so the
    // offer goes by the saved flag.
    h.store().Save("btnName_Miner?tag=HasManager", true);
    h.StepSeconds(1.6f);
    // An hour in the background is offered; the stamp of that spell stays behind.
    h.Pause();
    h.AdvanceClock(3600.0);
    h.Resume();
    h.StepSeconds(1.6f);
    // Shows that this set-up does bring an offer. Without it, the zero at the end could simply
    // mean that offers were not working.
    ASSERT_EQ(h.bus().Count("OnCheckReward"), 1u);
    Gm().OnCollectOffline();
    // Emptied so that the count at the end covers the journey alone.
    h.bus().Clear();

    // The world being left files its stamp under the world being entered, moments before.
    Send("OnStartChangeScene", engine::Payload("MainScene"));
    ASSERT_TRUE(h.StepUntil([this] { return h.SceneName() == "LoadScene"; }, 10));
    // Time passes while the loading scene is up, so there is an absence that could be taken for
    // time offline.
    h.AdvanceClock(5.0);
    ASSERT_TRUE(h.StepUntil([this] { return h.SceneName() == "MainScene"; }, 600));
    h.StepSeconds(2.0f);
    EXPECT_EQ(h.bus().Count("OnCheckReward"), 0u);
    EXPECT_FALSE(h.Active("OfflineScreen/LandScape/OfflinePanel"));
}

TEST_F(MainScreenTest, TheVideoDoublesTheOfferAndTheClaimPaysItOnce) {
    h.Load("MainScene");
    Send("OnIncrementMoney", engine::Payload(1000.0));
    Gm().OnShowScreen(1);
    ASSERT_TRUE(h.Click(At(kManagersList, "Manager0/HireBtn")));
    auto* ads = &h.Component<game::AdManagerScript>("Managers/AdManager");
    // An ad takes a while to become available, so the test waits for it before going away. The
    // offer's button can then read "Watch" when it opens.
    ASSERT_TRUE(h.StepUntil([ads] { return ads->ifHasAdsAvailable; }, 2000));
    h.Pause();
    h.AdvanceClock(1800.0);
    h.Resume();
    ASSERT_TRUE(h.StepUntil([this] { return h.Active("OfflineScreen/LandScape/OfflinePanel"); }, 300));
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.Text(At(kOffline, "Buttons/WatchBtn/Text")), "Watch");
    // Taken before the video starts, as the amount that the popup must double.
    const double reward = Gm().OfflineNum;
    ASSERT_TRUE(h.Click(At(kOffline, "Buttons/WatchBtn")));
    ASSERT_TRUE(h.StepUntil([this] { return h.Active(kDoubled); }, 2000));
    EXPECT_FALSE(h.Active("OfflineScreen/LandScape/OfflinePanel"));
    EXPECT_EQ(h.Text(std::string(kDoubled) + "/OfflineEarningSmallBg/Window/Body/MoneyEarn"),
              "$" + Wallet().GetStringForValue(2.0 * reward));
    // Read after the video, since the card may have paid out while it was running. The claim must
    // then add exactly twice the reward.
    const double before = Wallet().totalMoney;
    ASSERT_TRUE(h.Click(std::string(kDoubled) + "/OfflineEarningSmallBg/Window/Body/ClaimBtn"));
    EXPECT_EQ(Wallet().totalMoney, before + 2.0 * reward);
    EXPECT_FALSE(h.Active(kDoubled));
    // The offer is spent: a stray collect pays nothing more.
    Gm().OnCollectOffline();
    EXPECT_EQ(Wallet().totalMoney, before + 2.0 * reward);
}

}  // namespace

}  // namespace scenes_test
