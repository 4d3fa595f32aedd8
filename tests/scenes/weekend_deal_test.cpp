// The weekend deal in "MainScene": the document's download and cache, the day gate, the icons,
// the popup, the purchase and the countdown across restarts; and the starter pack that starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http.h"
#include "engine/net/test_http_server.h"
#include "engine/platform/scripted_mediation_ads.h"
#include "engine/platform/scripted_placement_ads.h"
#include "engine/save/save_store.h"
#include "game/progression/up_grade_script.h"
#include "game/services/start_pack_script.h"
#include "game/services/weekend_deals.h"
#include "game/services/weekend_deals_handler.h"
#include "game/shell/tutorial_manager.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"

namespace scenes_test {

namespace {

using Json = nlohmann::ordered_json;
// The address is answered by the scripted client in most of these tests. The test with the real
// client replaces it with its own server's address.
constexpr const char* kDealUrl = "https://deals.test/weekend.json";
constexpr const char* kPopup = "WeekEndDealPrefab/LandScape/WeekendPanel/WeekendPopup";
constexpr const char* kPopupPort = "WeekEndDealPrefab/Portrait/WeekendPanelPort/WeekendPopup";

// Reads the document from the source tree, so the tests follow the data the game is built with.
// Parsing an empty text throws, so a missing file fails the test at once rather than giving an
// empty document.
Json Shipped() {
    std::ifstream in(std::string(IDLE_SOURCE_DIR) + "/data/deals/weekend_deal.json");
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

engine::SystemTime At(const char* iso) {
    engine::SystemTime t;
    engine::ParseIsoTime(iso, t);
    return t;
}

// The document is a working copy that a test may edit freely. An edit reaches the handler only
// after Serve has been called again, because the answer is a text snapshot.
struct WeekendDealTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};
    Json document = Shipped();

    // The clock is set before any scene loads, because the day gate works from the weekday.
    // Without a fixed date the results would change with the day the tests run on.
    void SetUp() override { h.clock().Set(At("2026-01-10T12:00:00Z")); }  // a Saturday
    void Serve() { Http().Answer(kDealUrl, document.dump()); }
    engine::ScriptedHttp& Http() { return *h.platform().scriptedHttp(); }
    // The address and the answer must be in place before the load, since entering the world
    // already makes a request of its own. After a restart this is called again to bring the world
    // back.
    void Enter() {
        h.platform().settings().documentAddresses["weekendDeal"] = kDealUrl;
        Serve();
        h.Load("MainScene");
        h.Step();
    }
    game::WeekendDealsHandler& Handler() { return h.Component<game::WeekendDealsHandler>("WeekendDealsHandler"); }
    // Starts a check and steps until it ends; true when a deal loaded.
    bool Check() {
        Handler().OnStartWeekendDeal();
        // The bound of 600 keeps a check that never ends from hanging the test. In that case the
        // flags read below decide the result.
        h.StepUntil([&] { return !Handler().checking(); }, 600);
        // Both flags count: data may be loaded without a countdown running, and only the two
        // together mean an active deal.
        return Handler().hasData && Handler().StartTime;
    }
    // The handler's file names carry one leading character, dropped here. A name that starts with
    // a slash, joined to a path as it stands, would replace the data folder instead of extending
    // it.
    bool FileExists(const std::string& name) { return std::filesystem::exists(h.dataFolder() / name.substr(1)); }
};

TEST_F(WeekendDealTest, AFirstSaturdayDownloadsCachesAndShowsTheDeal) {
    Enter();
    ASSERT_TRUE(Check());
    // The handler adds a query to the configured address and requests are counted by the full
    // address, so the count needs the handler's own string.
    const std::string url = Handler().url;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The part after "rand=" varies and is left out.
    EXPECT_EQ(url.rfind(std::string(kDealUrl) + "?rand=", 0), 0u) << url;
    EXPECT_EQ(Http().RequestCount(url), 3u) << "the loop, the check, and again with no cache";
    EXPECT_TRUE(FileExists(game::WeekendDealsHandler::kCacheFile));
    EXPECT_EQ(h.store().Load("jsonversion", std::string()), "1");
    EXPECT_EQ(h.store().Load("ActiveDealDate", std::string()), "Saturday");
    // Icon files are named by slot and document version, here version "1", which is what later
    // lets two versions lie side by side.
    for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(FileExists(game::WeekendDealsHandler::IconFile(slot, "1"))) << slot;
    EXPECT_EQ(Handler().bundleId, "idleempire.weekenddeal.medium");
    h.Step();
    for (const char* popup : {kPopup, kPopupPort}) {
        const std::string slots = std::string(popup) + "/Window/Body/StarterPack/Container/";
        EXPECT_EQ(h.Text(slots + "Slot1/Label"), "5 Billion Cash") << popup;
        EXPECT_EQ(h.Text(slots + "Slot2/Label"), "100 Diamonds");
        EXPECT_EQ(h.Text(slots + "Slot3/Label"), "x2 Profit");
        EXPECT_EQ(h.Text(slots + "Slot3/Icon/Text"), "x2");
        EXPECT_EQ(h.Text(slots + "Slot4/Label"), "7 Days  Time Warp");
        EXPECT_EQ(h.Text(std::string(popup) + "/Window/Body/ForOnlyBg/Text"), "For Only USD 4.99");
    }
    EXPECT_TRUE(h.Active("WeekEndDealPrefab/MainLandScape/Launcher"));
    // The deal runs six hours. After the first steps the remainder is just under 6:00:00, and the
    // display drops the fraction of a second.
    EXPECT_EQ(h.Text("WeekEndDealPrefab/MainLandScape/Launcher/Timer"), "05:59:59");
}

TEST_F(WeekendDealTest, TheDayGateDecidesWhetherADealStarts) {
    // Each case may change the document and the save through setUp before the world loads; the
    // rest of the run is the same for all.
    struct Case {
        const char* name;
        const char* now;
        std::function<void(Json&, engine::SaveStore&)> setUp;
        bool runs;
    };
    const Case cases[] = {
        {"an enabled day", "2026-01-10T12:00:00Z", [](Json&, engine::SaveStore&) {}, true},
        {"a day not enabled", "2026-01-12T12:00:00Z", [](Json&, engine::SaveStore&) {}, false},
        {"enabled by the text True", "2026-01-12T12:00:00Z", [](Json& d, engine::SaveStore&) { d["DayToShow"]["Monday"] = "True"; }, true},
        {"a day missing from the flags", "2026-01-10T12:00:00Z", [](Json& d, engine::SaveStore&) { d["DayToShow"].erase("Saturday"); },
         false},
        {"a running deal goes on on any day", "2026-01-12T12:00:00Z",
         [](Json&, engine::SaveStore& s) { s.Save("ActiveDealDate", std::string("Saturday")); }, true},
        {"a deal already ended today", "2026-01-10T12:00:00Z",
         [](Json&, engine::SaveStore& s) {
             // The saved 10 equals the day in 2026-01-10, so the deal counts as already used
             // today.
             s.Save("SetTime", int32_t{0});
             s.Save("DealDate_", int32_t{10});
         },
         false},
        {"a deal ended on another day", "2026-01-10T12:00:00Z",
         [](Json&, engine::SaveStore& s) {
             s.Save("SetTime", int32_t{0});
             // Same save as the case before except for the 9: the last deal ended on a different
             // day, so a new one may start on the 10th.
             s.Save("DealDate_", int32_t{9});
         },
         true},
        {"a running deal whose day left the document", "2026-01-10T12:00:00Z",
         [](Json& d, engine::SaveStore& s) {
             // The running deal's day takes precedence over today. Saturday is enabled and
             // present, yet no deal starts, because the saved Monday has no entry left.
             s.Save("ActiveDealDate", std::string("Monday"));
             d.erase("Monday");
         },
         false},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps the saved keys of one case from deciding the next.
        harness::Harness fresh{RegisterAllScenes};
        fresh.clock().Set(At(c.now));
        Json doc = Shipped();
        // Must come before the document is dumped for the answer and before the load, or the edits
        // would not be seen.
        c.setUp(doc, fresh.store());
        fresh.platform().settings().documentAddresses["weekendDeal"] = kDealUrl;
        fresh.platform().scriptedHttp()->Answer(kDealUrl, doc.dump());
        fresh.Load("MainScene");
        auto& handler = fresh.Component<game::WeekendDealsHandler>("WeekendDealsHandler");
        handler.OnStartWeekendDeal();
        fresh.StepUntil([&] { return !handler.checking(); }, 600);
        EXPECT_EQ(handler.hasData && handler.StartTime, c.runs) << c.name;
    }
}

TEST_F(WeekendDealTest, BuyingTheDealGrantsFourGoodsOnceAndEndsItForTheDay) {
    // The fraction tests the conversion to whole units: 2.9 reaches the time warp event below as
    // 2, so it is cut and not rounded.
    document["Saturday"]["digitalGoodsAmount4"] = 2.9;
    Enter();
    ASSERT_TRUE(Check());
    ASSERT_TRUE(h.Click("WeekEndDealPrefab/MainLandScape/Launcher"));
    EXPECT_FALSE(h.Active("WeekEndDealPrefab/MainLandScape/Launcher")) << "the popup replaces the side button";
    h.Step();
    // Comparing four characters accepts anything from 05:50:00 to 05:59:59, so the check does not
    // depend on how many frames ran before.
    EXPECT_EQ(h.Text(std::string(kPopup) + "/Window/Body/Timer/Text").substr(0, 4), "05:5");
    // Drops the events sent so far, so the order and the counts below belong to the purchase
    // alone.
    h.bus().Clear();
    ASSERT_TRUE(h.Click(std::string(kPopup) + "/Window/Body/BuyBtn"));
    h.Step(2);
    EXPECT_EQ(
        h.bus().Types({"OnIncrementMoney", "OnIncrementGold", "OnPermanentMultiplier", "OnDealsTimeWarp"}),
        (std::vector<std::string>{"OnIncrementMoney", "OnIncrementGold", "OnPermanentMultiplier", "OnDealsTimeWarp", "OnIncrementMoney"}))
        << "the cash, the diamonds, the multiplier, the warp, and the shop paying the warp";
    EXPECT_EQ(h.bus().Sent("OnIncrementGold").front().payload.AsDouble(), std::optional<double>(100.0));
    EXPECT_EQ(h.bus().Last("OnDealsTimeWarp")->payload.AsInt(), std::optional<int>(2));
    // The goods are granted first and the deal ends a moment later: it still runs here and is over
    // after another 0.6 seconds.
    EXPECT_TRUE(Handler().StartTime);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(Handler().StartTime);
    EXPECT_FALSE(h.store().Exists("ActiveDealDate"));
    EXPECT_FALSE(h.store().Exists("WeekendDealsTimeLeft"));
    // The default of -1 tells a saved 0 from a missing key. Together with the saved day 10 this is
    // the state that makes the gate refuse a second deal today.
    EXPECT_EQ(h.store().Load("SetTime", int32_t{-1}), 0);
    EXPECT_EQ(h.store().Load("DealDate_", int32_t{-1}), 10);
    EXPECT_FALSE(h.Active("WeekEndDealPrefab/MainLandScape/Launcher"));
    EXPECT_EQ(h.bus().Count("OnSuccessBuyDeals"), 1u);
    EXPECT_FALSE(Check()) << "one deal a day";
}

TEST_F(WeekendDealTest, TheCountdownCatchesUpAfterARestartAndARecheckKeepsIt) {
    Enter();
    ASSERT_TRUE(Check());
    // An hour is set by hand to give round numbers: 10 seconds of play leave 3590, and 1000
    // seconds away leave 2590. The tolerance of half a second covers the frames stepped by the
    // checks.
    Handler().timerWeekend = 3600.0f;
    h.StepSeconds(10.0f);
    ASSERT_TRUE(Check());
    EXPECT_NEAR(Handler().timerWeekend, 3590.0f, 0.5f) << "a re-check does not restart a running deal";
    h.Restart();
    // The clock moves while no world is loaded, so the 1000 seconds can come off only by comparing
    // saved time with the clock, not by counting frames.
    h.AdvanceClock(1000.0);
    Enter();
    ASSERT_TRUE(Check());
    EXPECT_NEAR(Handler().timerWeekend, 2590.0f, 0.5f);
}

TEST_F(WeekendDealTest, AFaultyDocumentOrIconLoadsNoDealAndKeepsWhatWasThere) {
    Enter();
    ASSERT_TRUE(Check());
    const std::string cached = h.store().Load("jsonversion", std::string());
    // A bad new version changes nothing that runs.
    document["Version_"] = "../2";
    Serve();
    // The flags still say true from the first check. They are cleared so that the next result
    // shows what this check did.
    Handler().StartTime = false;
    Handler().hasData = false;
    EXPECT_FALSE(Check());
    EXPECT_EQ(h.store().Load("jsonversion", std::string()), cached);
    // A cache that does not read is dropped and fetched again.
    document = Shipped();
    Serve();
    // Overwrites the cache with cut-off JSON and closes the file at the end of the statement,
    // before the next check reads it.
    std::ofstream(h.dataFolder() / "TVQDealsJson.json") << "{broken";
    EXPECT_TRUE(Check());
    // A failed time-warp icon keeps the deal from loading this time.
    harness::Harness fresh{RegisterAllScenes};
    fresh.clock().Set(At("2026-01-10T12:00:00Z"));
    Json doc = Shipped();
    doc["Saturday"]["digitalGood4_Icon"] = "https://deals.test/missing.png";
    fresh.platform().settings().documentAddresses["weekendDeal"] = kDealUrl;
    fresh.platform().scriptedHttp()->Answer(kDealUrl, doc.dump());
    // The address does answer, so the refusal must come from looking at the content, not from a
    // failed request.
    fresh.platform().scriptedHttp()->Answer("https://deals.test/missing.png", "<html>not a picture</html>");
    fresh.Load("MainScene");
    auto& handler = fresh.Component<game::WeekendDealsHandler>("WeekendDealsHandler");
    handler.OnStartWeekendDeal();
    fresh.StepUntil([&] { return !handler.checking(); }, 600);
    EXPECT_FALSE(handler.hasData);
    // The name is slot 4 with version 1. The body must not be left on disk, where a later check
    // could take it for a cached icon.
    EXPECT_FALSE(std::filesystem::exists(fresh.dataFolder() / "digitalGood4_Icon1.png")) << "only a PNG is kept";
}

TEST_F(WeekendDealTest, ANewVersionFetchesItsIconsAgainAndLeavesOldOnes) {
    Enter();
    ASSERT_TRUE(Check());
    EXPECT_EQ(Http().RequestCount(Handler().url), 3u);
    document["Version_"] = "2";
    Serve();
    Handler().StartTime = false;
    Handler().hasData = false;
    // With the flags and the saved day cleared, the check starts as if no deal were running, and
    // the new version is taken up.
    h.store().DeleteKey("ActiveDealDate");
    ASSERT_TRUE(Check());
    EXPECT_EQ(h.store().Load("jsonversion", std::string()), "2");
    for (int slot = 1; slot <= 4; ++slot) {
        // The version is part of the name, so the new icons do not overwrite the old ones and both
        // sets exist afterwards.
        EXPECT_TRUE(FileExists(game::WeekendDealsHandler::IconFile(slot, "2"))) << slot;
        EXPECT_TRUE(FileExists(game::WeekendDealsHandler::IconFile(slot, "1"))) << slot;
    }
}

TEST_F(WeekendDealTest, ThePopupWritesAmountsInShortFormAndHidesEmptySlots) {
    Enter();
    auto& popup = h.Component<game::WeekendDeals>("WeekEndDealPrefab");
    struct Case {
        double value;
        const char* text;
    };
    // The cases sit on both sides of the switch to words: 999,999 is written with separators and
    // 1,000,000 as "1 Million". A whole quotient has no decimals, while 2.5 gets two.
    for (const Case& c : {Case{2.5e9, "2.50 Billion"}, Case{1e6, "1 Million"}, Case{999999, "999,999"}, Case{5e9, "5 Billion"}}) {
        EXPECT_EQ(popup.GEtNumberNoDecimal(c.value), c.text);
    }
    // An amount of zero marks an empty slot. The edit has to be served before the check that fills
    // the popup.
    document["Saturday"]["digitalGoodsAmount2"] = 0;
    Serve();
    ASSERT_TRUE(Check());
    for (const char* copy : {kPopup, kPopupPort}) {
        // The popup is never opened in this test, so the slot's own flag is read rather than
        // whether it is visible on screen.
        EXPECT_FALSE(h.Find(std::string(copy) + "/Window/Body/StarterPack/Container/Slot2")->activeSelf()) << copy;
        EXPECT_TRUE(h.Find(std::string(copy) + "/Window/Body/StarterPack/Container/Slot1")->activeSelf()) << copy;
    }
}

TEST_F(WeekendDealTest, TheRealClientFetchesTheDealAndItsIconsFromAServer) {
    engine_test::TestHttpServer server;
    engine::PlatformSettings settings = harness::DefaultPlatformSettings();
    settings.documentAddresses["weekendDeal"] = server.Url("/deal.json");
    auto platform =
        std::make_unique<engine::Platform>(std::make_unique<engine::HttpClient>(), std::make_unique<engine::ScriptedMediationAds>(),
                                           std::make_unique<engine::ScriptedPlacementAds>(), settings);
    // Attached before the load, so the world starts with the client that makes real requests.
    platform->AttachTo(h.engine());
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string path = "/icon" + std::to_string(slot) + ".png";
        std::ifstream in(std::string(IDLE_SOURCE_DIR) + "/data/deals/icons/cash.png", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string body = bytes.str();
        // The reply function captures the bytes by value because it is called after this pass of
        // the loop has ended and its locals are gone.
        server.SetRoute(path, [body](const engine_test::TestRequest&) { return engine_test::TestReply{200, body, {}}; });
        document["Saturday"]["digitalGood" + std::to_string(slot) + "_Icon"] = server.Url(path);
    }
    h.Load("MainScene");
    // The query is added at run time, so the document's route can be registered only once the load
    // has created the handler and its address is known. The route keeps the query as part of the
    // path.
    const std::string url = Handler().url;
    const std::string path = url.substr(url.find("/deal.json"));
    const std::string text = document.dump();
    server.SetRoute(path, [text](const engine_test::TestRequest&) { return engine_test::TestReply{200, text, {}}; });
    Handler().OnStartWeekendDeal();
    // Real replies take real time, so the limit is measured on the wall clock rather than in
    // steps. The short sleep in the loop leaves the server room to answer.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Handler().checking() && std::chrono::steady_clock::now() < giveUp) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(Handler().hasData);
    EXPECT_EQ(server.RequestCount(path), 3);
    // The document is fetched three times but each icon once: an icon already stored for this
    // version is not requested again.
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(server.RequestCount("/icon" + std::to_string(slot) + ".png"), 1) << slot;
    EXPECT_TRUE(FileExists(game::WeekendDealsHandler::IconFile(4, "1")));
    // Ends the client while both the server and the engine it is attached to still exist.
    platform.reset();
}

struct StarterPackTest : WeekendDealTest {
    game::StartPackScript& Pack() { return h.Component<game::StartPackScript>("StarterPackManager"); }
    // Sets just the flag at index 12 of 14, enough for the pack to start its countdown on entry.
    // It must be saved before the world loads.
    void Unlock() {
        h.store().Save("TotalTutorial",
                       std::vector<bool>{false, false, false, false, false, false, false, false, false, false, false, false, true, false});
    }
};

TEST_F(StarterPackTest, TheUpgradeStepsOfTheTutorialUnlockACountdown) {
    Enter();
    EXPECT_FALSE(Pack().startEventTime);
    EXPECT_FALSE(h.Active("StarterPackScreen/MainLandScape/Launcher"));
    // The first half shows a new player without the pack. The restart is needed because the flag
    // saved next is picked up when the world is entered.
    h.Restart();
    Unlock();
    Enter();
    EXPECT_TRUE(Pack().startEventTime);
    EXPECT_EQ(h.store().Load("ShowStarterPackFirstTime", int32_t{0}), 1);
    EXPECT_TRUE(h.Active("StarterPackScreen/MainLandScape/Launcher"));
    h.StepSeconds(2.5f);
    // 48 hours less about 2.5 seconds is 47:59:57 and a fraction, which is not shown. The half
    // second keeps the few extra frames from tipping it over.
    EXPECT_EQ(h.Text("StarterPackScreen/MainLandScape/Launcher/Timer"), "47:59:57");
    EXPECT_EQ(h.Text("StarterPackScreen/LandScape/PackPanel/PackPopup/Window/Body/Price"), "USD 4.99");
}

TEST_F(StarterPackTest, EnteringAWorldWhoseOfferIsOverStartsTheCheckOnTheOneHandler) {
    // With the offer marked as over before entry, the world itself starts the weekend check. That
    // is why no test call to start it appears here.
    h.store().Save("DoneStarterPackMainScene", int32_t{1});
    Enter();
    h.StepUntil([&] { return !Handler().checking(); }, 600);
    ASSERT_TRUE(Handler().hasData);
    EXPECT_FALSE(h.Active("StarterPackScreen/MainLandScape/Launcher"));
    // The address is kept to show later that the same object survived the change of scene, not an
    // equal one created anew.
    const game::WeekendDealsHandler* first = &Handler();
    const std::string url = Handler().url;
    h.bus().Clear();
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("MainScene"));
    // The target is the world already loaded, so waiting for its name alone would succeed at once.
    // Seeing the loading scene first proves that the change took place.
    ASSERT_TRUE(h.StepUntil([&] { return h.SceneName() == "LoadScene"; }));
    ASSERT_TRUE(h.StepUntil([&] { return h.SceneName() == "MainScene"; }));
    h.StepSeconds(1.0f);
    EXPECT_EQ(&Handler(), first) << "the copy that came with the world removed itself";
    EXPECT_EQ(h.bus().Count("OnShowExplorationBtn"), 1u);
    h.StepUntil([&] { return !Handler().checking(); }, 600);
    EXPECT_GT(Http().RequestCount(url), 3u) << "checked again";
    // The remaining time must lie between 21,480 and 21,599 seconds. A restarted deal would be
    // back near 21,600, and one that lost much more time than was played would fall below the
    // lower bound.
    EXPECT_LT(Handler().timerWeekend, 6 * 3600.0f - 1.0f) << "the running deal kept its time, not restarted";
    EXPECT_GT(Handler().timerWeekend, 6 * 3600.0f - 120.0f);
    EXPECT_TRUE(h.Active("WeekEndDealPrefab/MainLandScape/Launcher"));
}

TEST_F(StarterPackTest, ACashUpgradeBoughtAtTutorialStepThirteenUnlocksThePackAtOnce) {
    h.Load("MainScene");
    auto& pack = h.Component<game::StartPackScript>("StarterPackManager");
    auto& tutorial = h.Component<game::TutorialManager>("Managers/TutorialManager");
    auto& upgrades = h.Component<game::UpGradeScript>("Upgrades/CashUpgradeManager");
    h.StepSeconds(1.0f);
    ASSERT_FALSE(pack.startEventTime);
    ASSERT_FALSE(upgrades.upgradeCost.empty());
    // Too few flags (a short restored list): nothing.
    const std::vector<bool> flags = tutorial.tutorialStats;
    // Ten flags leave no index 12 or 13, so even with all of them true the pack has to stay locked
    // without reading past the end of the list.
    tutorial.tutorialStats.assign(10, true);
    pack.OnShowStarterPackFromUpgrade();
    EXPECT_FALSE(pack.startEventTime);
    tutorial.tutorialStats = flags;
    // The purchase closes step 13, and the pack opens in the same tap.
    h.engine().GetBus().Send("OnIncrementMoney", engine::Payload(upgrades.upgradeCost[0] * 2.0));
    h.bus().Clear();
    upgrades.OnUpProfit(0);
    // Read without stepping a frame, so the purchase call itself must have set the flag and opened
    // the pack.
    EXPECT_TRUE(tutorial.tutorialStats[13]);
    EXPECT_TRUE(pack.startEventTime);
    EXPECT_EQ(h.store().Load("ShowStarterPackFirstTime", int32_t{0}), 1);
    h.StepSeconds(0.6f);
    EXPECT_EQ(h.bus().Count("OnShowExplorationBtn"), 1u);
    EXPECT_TRUE(h.Active("StarterPackScreen/MainLandScape/Launcher"));
    // Once unlocked, a later purchase changes nothing.
    const float left = pack.timeEventHolder;
    upgrades.OnUpProfit(1);
    // No time is stepped between the two readings, so an exact comparison is right: any difference
    // would mean that the countdown was set again.
    EXPECT_EQ(pack.timeEventHolder, left);
}

TEST_F(StarterPackTest, LeavingSchedulesTheReminderByTimeLeft) {
    struct Case {
        float left;
        bool quit;
        std::string lead;
    };
    // With 1000 seconds left, going to the background asks for a reminder after 500, half of it,
    // and quitting after the full 1000. With 5400 left both give 3600.
    const Case cases[] = {{1000.0f, false, "500"}, {1000.0f, true, "1000"}, {5400.0f, false, "3600"}, {5400.0f, true, "3600"}};
    for (const Case& c : cases) {
        harness::Harness fresh{RegisterAllScenes};
        std::vector<bool> flags(14, false);
        flags[12] = true;
        // Saved before the load, like Unlock in the fixture, so that the pack is already running
        // when its time is replaced below.
        fresh.store().Save("TotalTutorial", flags);
        fresh.Load("MainScene");
        auto& pack = fresh.Component<game::StartPackScript>("StarterPackManager");
        ASSERT_TRUE(pack.startEventTime);
        pack.timeEventHolder = c.left;
        fresh.bus().Clear();
        if (c.quit) {
            fresh.engine().Quit();
        } else {
            fresh.Pause();
        }
        const auto* sent = fresh.bus().Last("OnSetupNotificationBusiness");
        // Both pointers are asserted before use: a missing event or a payload of another kind ends
        // the test with the case named instead of crashing it.
        ASSERT_NE(sent, nullptr) << c.left << (c.quit ? " quit" : " background");
        ASSERT_NE(sent->payload.AsStrings(), nullptr);
        EXPECT_EQ((*sent->payload.AsStrings())[0].rfind("Hey champ! Your starter pack will be over soon.", 0), 0u);
        // The payload is a list of strings with the message first and the delay second, so the
        // seconds are compared as text.
        EXPECT_EQ((*sent->payload.AsStrings())[1], c.lead) << c.left << (c.quit ? " quit" : " background");
        // The time left is saved in full on leaving, whatever delay the reminder got.
        EXPECT_EQ(fresh.store().Load("DoneStarterPackTime_1MainScene", 0.0f), c.left);
    }
}

TEST_F(StarterPackTest, BuyingThePackPaysOnceEndsTheOfferAndChecksTheDealOnce) {
    Unlock();
    Enter();
    h.StepSeconds(2.5f);
    ASSERT_TRUE(h.Click("StarterPackScreen/MainLandScape/Launcher"));
    h.bus().Clear();
    // Read after the launcher is opened and before the purchase, so the difference below is the
    // payment alone.
    const double cash = h.store().Load("TotalMoney_MainScene", 0.0);
    ASSERT_TRUE(h.Click("StarterPackScreen/LandScape/PackPanel/PackPopup/Window/Body/Buttons/BuyBtn"));
    h.Step(2);
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 1u);
    EXPECT_EQ(h.bus().Last("OnIncrementMoney")->payload.AsDouble(), std::optional<double>(1e9));
    EXPECT_EQ(h.store().Load("TotalMoney_MainScene", 0.0), cash + 1e9);
    EXPECT_FALSE(Pack().startEventTime);
    EXPECT_EQ(h.store().Load("DoneStarterPackMainScene", int32_t{0}), 1);
    EXPECT_FALSE(h.Active("StarterPackScreen/MainLandScape/Launcher"));
    // Two steps after the purchase the check may be in progress or already finished, so either
    // state is accepted.
    EXPECT_TRUE(Handler().checking() || Handler().hasData) << "the end starts the weekend-deal check";
    h.StepUntil([&] { return !Handler().checking(); }, 600);
    EXPECT_TRUE(Handler().hasData);
    // Three is also the count of a first check in the first deal test. A second start of the check
    // would add to it.
    EXPECT_EQ(Http().RequestCount(Handler().url), 3u) << "checked once";
    h.StepSeconds(1.0f);
    // Counted again after the check and another second, so a payment repeated with a delay would
    // show up as well.
    EXPECT_EQ(h.bus().Count("OnIncrementMoney"), 1u);
}

}  // namespace

}  // namespace scenes_test
