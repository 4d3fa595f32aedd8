// The in-app store in a running game: what each consumable grants and reports, deal purchases,
// and purchases that arrive late, interleaved, with no world loaded, or after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/platform/scripted_analytics.h"
#include "engine/platform/scripted_store.h"
#include "engine/platform/store_catalogue.h"
#include "engine/save/save_store.h"
#include "game/economy/money_manager.h"
#include "game/services/iap_script.h"
#include "harness/harness.h"
#include "scenes/data_folder.h"
#include "scenes/register_scenes.h"
#include "scenes/store_products.h"

namespace scenes_test {

namespace {

// Boots the game's scenes in a harness, buys through a scripted store, and checks the bus
// messages, the wallet, the saved total and the platform's ledger that follow. The fixture's Enter
// loads the world, waits for the store to initialise and clears the recorded messages, so what a
// test counts afterwards comes from its own purchase. Tests that buy make the request, step some
// frames and then look. Held outcomes let a test choose when a payment completes, for example
// during a scene change or just before a restart. The product table's own test needs no game and
// parses the data file and broken variants of it.
const std::vector<std::string> kGrantTypes{"OnIncrementGold",         "OnPermanentMultiplier", "OnCloseSpecialOffer",
                                           "OnSuccessBuyStarterPack", "OnCloseStarterPack",    "OnDonePurchaseEventIAP",
                                           "OnGA_NormalReport",       "OnGA_BusinessEvent",    "OnSuccessBuyDeals"};

// The harness is a member, so it is built before SetUp swaps the log sink; lines logged while it
// is built don't reach logLines, but those from loading a scene do.
struct StoreGameTest : ::testing::Test {
    harness::Harness h{RegisterAllScenes};
    // Expected ids and amounts come from the data file, so a retuned pack needs no edit here
    // unless a test pins its number, as with the 100 at index 7.
    scenes::StoreProducts products = scenes::StoreProducts::Read(scenes::StoreProducts::DefaultFile()).value();
    std::vector<std::string> logLines;
    engine::Log::Sink previousSink;

    void SetUp() override {
        previousSink = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    // The installed sink captures this fixture, so it has to come out before the fixture dies; a
    // later log line would otherwise write into a destroyed logLines.
    void TearDown() override { engine::Log::SetSink(previousSink); }

    // Looked up on each call, since a scene load or a Restart can replace the component and leave
    // a kept reference dangling.
    game::IAP_Script& Store() { return h.Component<game::IAP_Script>("GameTimer"); }
    engine::ScriptedStore& Platform() { return *h.platform().scriptedStore(); }
    game::MoneyManager& Wallet() { return h.Component<game::MoneyManager>("Managers/MoneyManager"); }
    // Matches whole lines, so a test has to spell out the full text with its punctuation.
    bool Logged(const std::string& line) const { return std::find(logLines.begin(), logLines.end(), line) != logLines.end(); }

    // "MainScene" with the store initialised and a starter-pack offer to receive its pack.
    void Enter() {
        h.Load("MainScene");
        h.engine().activeScene()->CreateObject("StarterPackManager");
        h.Step(2);
        // A fatal assertion leaves Enter but not the test that called it: after a failure here the
        // bus stays uncleared and the test body still runs.
        ASSERT_TRUE(Store().IsInitialized());
        h.bus().Clear();
    }
    // Empty both when no business event was sent and when its payload isn't a list of strings, so
    // callers assert the size before they index into it.
    std::vector<std::string> Report() {
        const auto* sent = h.bus().Last("OnGA_BusinessEvent");
        if (!sent || !sent->payload.AsStrings()) return {};
        return *sent->payload.AsStrings();
    }
};

TEST_F(StoreGameTest, EachConsumableGrantsAndReportsByItsPlaceInTheTable) {
    // The types are in the order of sending, cartType is entry 4 of the business report, and label
    // is what follows "Purchase_IAP:" in the normal report.
    struct Case {
        int index;
        std::vector<std::string> types;
        std::string cartType;
        std::string label;
    };
    const std::vector<std::string> pack{"OnIncrementGold", "OnGA_NormalReport", "OnGA_BusinessEvent"};
    const std::vector<std::string> starter{"OnIncrementGold",    "OnPermanentMultiplier", "OnSuccessBuyStarterPack",
                                           "OnCloseStarterPack", "OnGA_NormalReport",     "OnGA_BusinessEvent"};
    const Case cases[] = {
        {0, pack, "ChipBank_50", "StoreBtn_ChipBank_0"},
        {1, pack, "ChipBank_120", "StoreBtn_ChipBank_1"},
        {2, pack, "ChipBank_320", "StoreBtn_ChipBank_2"},
        {3, pack, "ChipBank_700", "StoreBtn_ChipBank_3"},
        {4, pack, "ChipBank_1500", "StoreBtn_ChipBank_4"},
        {5, pack, "ChipBank_3200", "StoreBtn_ChipBank_5"},
        {6,
         {"OnIncrementGold", "OnPermanentMultiplier", "OnCloseSpecialOffer", "OnGA_NormalReport", "OnGA_BusinessEvent"},
         "SpecialOffer",
         "SpecialOffer"},
        {7, starter, "StarterPack", "StarterPack"},
        {8, starter, "StarterPack", "StarterPack"},
        {9, starter, "StarterPack", "StarterPack"},
        {10, {"OnDonePurchaseEventIAP", "OnGA_NormalReport", "OnGA_BusinessEvent"}, "StarterPack", "StarterPack"},
        {11, pack, "ChipBank_8500", "StoreBtn_ChipBank_11"},
    };
    Enter();
    // The text sent here becomes the front of the chip packs' labels, as in "StoreBtn_ChipBank_0";
    // the labels of the special offer and the starter packs don't carry it.
    h.engine().GetBus().Send("OnSetWhereIsButton", engine::Payload("StoreBtn"));
    for (const Case& c : cases) {
        // Cleared for each row, because Last would otherwise find the previous row's message when
        // this one sends none. The wallet is read again too, as it keeps growing from row to row.
        h.bus().Clear();
        const double goldBefore = Wallet().TotalGold;
        Store().BuyConsumable(c.index);
        h.Step(2);
        // Compares the listed types in their order, so an extra grant or a swapped pair fails as
        // well as a missing one.
        EXPECT_EQ(h.bus().Types(kGrantTypes), c.types) << "index " << c.index;
        const double gold = products.diamonds[static_cast<size_t>(c.index)];
        // Index 10 sends no OnIncrementGold, so Last would give null here and the dereference
        // would crash.
        if (c.index != 10) {
            EXPECT_EQ(h.bus().Last("OnIncrementGold")->payload.AsDouble(), std::optional<double>(gold)) << c.index;
            EXPECT_EQ(Wallet().TotalGold, goldBefore + gold) << c.index;
        }
        // Sent for indices 6 to 9: the special offer carries 12, the three starter packs 3. The
        // other rows skip this check, and their type lists already rule the message out.
        if (const auto* multiplier = h.bus().Last("OnPermanentMultiplier")) {
            EXPECT_EQ(multiplier->payload.AsDouble(), std::optional<double>(c.index == 6 ? 12.0 : 3.0)) << c.index;
        }
        EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Purchase_IAP:" + c.label) << c.index;
        const std::vector<std::string> report = Report();
        ASSERT_EQ(report.size(), 7u) << c.index;
        EXPECT_EQ(report[0], "USD");
        EXPECT_EQ(report[2], "Gold");
        // The amount and the word are joined without a space: index 7 grants 100, so its entry
        // reads "100Gold".
        EXPECT_EQ(report[3], engine::FormatNumber(gold, "R", engine::Culture()) + "Gold") << c.index;
        EXPECT_EQ(report[4], c.cartType);
        EXPECT_FALSE(report[5].empty()) << "the receipt";
        EXPECT_EQ(report[6], "") << "the desktop store signs nothing";
    }
    // The bus still holds the last row's messages, so this is the price of index 11.
    EXPECT_EQ(Report()[1], "99.99");
    EXPECT_EQ(products.diamonds[7], 100.0);
    EXPECT_TRUE(Store().isAlreadyPurchaseEvent);
}

TEST_F(StoreGameTest, PriceTextsFollowTheDevicesCulture) {
    for (const auto& [culture, text] : {std::pair{engine::Culture(), "USD 0.99"}, std::pair{engine::Culture::German(), "USD 0,99"}}) {
        // A separate harness for each culture, because the texts are made while the scene loads
        // and the store initialises. The fixture's own harness stays unloaded here.
        harness::Harness fresh{RegisterAllScenes};
        // Has to come before the load, or the price texts would be built with the default culture
        // and the German case would show a point for its comma.
        fresh.engine().GetDevice().SetCulture(culture);
        fresh.Load("MainScene");
        fresh.Step(2);
        auto& store = fresh.Component<game::IAP_Script>("GameTimer");
        ASSERT_TRUE(store.LoadMoneyCurrency);
        ASSERT_EQ(store.StringtempCurrency.size(), 12u);
        EXPECT_EQ(store.StringtempCurrency[0], text);
        EXPECT_EQ(store.WeekendDealCurrency.size(), 3u);
    }
}

TEST_F(StoreGameTest, AWeekendDealOnASaturdayIsReportedByItsDay) {
    // The clock is set before Enter, so the world starts on a Saturday and the report can name
    // that day.
    engine::SystemTime saturday;
    engine::ParseIsoTime("2026-01-10T12:00:00Z", saturday);
    h.clock().Set(saturday);
    Enter();
    // Answers yes at once, so the deal is granted within the two frames below instead of waiting
    // for the deals' data.
    Store().dealGrantReady = [] { return true; };
    h.engine().GetBus().Send("OnBuyWeekendDeal", engine::Payload(products.dealIds[1]));
    h.Step(2);
    EXPECT_EQ(Store().numDealIdConsumable, 1);
    // OnGA_NormalReport is in the filter to prove its absence: a deal sends the business event
    // alone, where a consumable sends both.
    EXPECT_EQ(h.bus().Types({"OnSuccessBuyDeals", "OnGA_BusinessEvent", "OnGA_NormalReport"}),
              (std::vector<std::string>{"OnSuccessBuyDeals", "OnGA_BusinessEvent"}));
    EXPECT_EQ(*h.bus().Last("OnSuccessBuyDeals")->payload.AsString(), products.dealIds[1]);
    const std::vector<std::string> report = Report();
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[0], "USD");
    EXPECT_EQ(report[1], "4.99");
    // Entries 2 and 3 both hold the deal's name with its day, where a consumable puts "Gold" and
    // the amount.
    EXPECT_EQ(report[2], "WeekendDeal_Saturday");
    EXPECT_EQ(report[3], "WeekendDeal_Saturday");
    EXPECT_EQ(report[4], "WeekendDeal");
    EXPECT_EQ(report[6], "");
}

TEST_F(StoreGameTest, ADealWaitsForTheDealsDataThenGrantsOnce) {
    Enter();
    bool ready = false;
    // Captures the local by reference, so setting ready later changes the next answer without
    // assigning a new check.
    Store().dealGrantReady = [&ready] { return ready; };
    Store().OnBuyWeekendDeal(products.dealIds[0]);
    h.Step(3);
    EXPECT_EQ(h.bus().Count("OnSuccessBuyDeals"), 0u);
    // The paid deal is kept waiting, not dropped, while the check says no.
    EXPECT_EQ(Store().waitingCount(), 1u);
    ready = true;
    // Steps more than one frame after the data is ready, so that a repeated grant would show up as
    // a count above 1.
    h.Step(3);
    EXPECT_EQ(h.bus().Count("OnSuccessBuyDeals"), 1u);
    EXPECT_TRUE(Platform().ledger().entries().empty());
}

TEST_F(StoreGameTest, ACancelledOrFailedPurchaseSendsNothing) {
    Enter();
    for (engine::StoreOutcome outcome : {engine::StoreOutcome::Cancel, engine::StoreOutcome::Fail}) {
        h.bus().Clear();
        const double gold = Wallet().TotalGold;
        // Set again in each pass, as it covers the next purchase and not the ones after it.
        Platform().SetNextOutcome(outcome);
        Store().BuyConsumable(3);
        h.Step(3);
        EXPECT_TRUE(h.bus().Types(kGrantTypes).empty());
        EXPECT_EQ(Wallet().TotalGold, gold);
    }
    // The log isn't cleared between passes, so the line from the Cancel pass can still be found
    // here; the wording of the Fail pass isn't checked.
    EXPECT_TRUE(Logged("OnPurchaseFailed: FAIL. Product: '" + products.consumableIds[3] + "', PurchaseFailureReason: UserCancelled"));
}

TEST_F(StoreGameTest, RequestsTheStoreCannotServeAreLoggedAndChangeNothing) {
    // Set before the load, since the store initialises as the scene starts. Enter can't be used
    // here because it asserts that this succeeds.
    Platform().SetUnavailable(true);
    h.Load("MainScene");
    h.Step(2);
    EXPECT_FALSE(Store().IsInitialized());
    EXPECT_TRUE(Logged("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    EXPECT_FALSE(Store().LoadMoneyCurrency);
    h.bus().Clear();
    Store().BuyConsumable(3);
    h.Step(2);
    EXPECT_TRUE(Logged("BuyProductID FAIL. Not initialized."));
    // The index is noted even though the request is refused, so this field tells what was last
    // asked for, not what was bought.
    EXPECT_EQ(Store().numIdConsumable, 3);
    EXPECT_EQ(Platform().purchaseCount(), 0);
    EXPECT_TRUE(h.bus().Types(kGrantTypes).empty());
}

TEST_F(StoreGameTest, IndicesOutsideTheTableAndUnknownDealsBuyNothing) {
    Enter();
    // The table has indices 0 to 11, so 12 is the first one past its end.
    for (int index : {-1, 12, 1000}) Store().BuyConsumable(index);
    Store().OnBuyWeekendDeal("not.a.deal");
    h.Step(2);
    EXPECT_EQ(Platform().purchaseCount(), 0);
    EXPECT_TRUE(Logged("store: no consumable at index 12; nothing is bought"));
    EXPECT_TRUE(Logged("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
    EXPECT_EQ(Store().numDealIdConsumable, 0);
}

TEST_F(StoreGameTest, AnUnrecognisedProductIsReportedAndLeftPending) {
    Enter();
    engine::Product stray;
    stray.definitionId = "some.other.game";
    // Calls the handler directly with a product the game has no grant for. Pending leaves the
    // purchase unacknowledged, where a completed result would settle it without giving anything.
    EXPECT_EQ(Store().ProcessPurchase(stray), engine::PurchaseProcessingResult::Pending);
    EXPECT_EQ(*h.bus().Last("OnGA_NormalReport")->payload.AsString(), "Purchase_IAP:failpurchase:some.other.game");
    EXPECT_TRUE(Logged("ProcessPurchase: FAIL. Unrecognized product: 'some.other.game'"));
    EXPECT_EQ(h.bus().Count("OnIncrementGold"), 0u);
}

TEST_F(StoreGameTest, ALatePurchaseGrantsItsOwnProductNotTheLastRequest) {
    Enter();
    Platform().SetNextOutcome(engine::StoreOutcome::Hold);
    Store().BuyConsumable(3);
    Store().BuyConsumable(0);  // refused by the store while 3 waits, but it is now the last request
    h.Step(2);
    // The last request is now index 0 while the payment under way is for index 3. A grant picked
    // by this field would hand over the wrong pack, so the completed product has to decide.
    EXPECT_EQ(Store().numIdConsumable, 0);
    ASSERT_TRUE(Platform().Release());
    h.Step(2);
    // Fatal, because the next line dereferences the message.
    ASSERT_EQ(h.bus().Count("OnIncrementGold"), 1u);
    EXPECT_EQ(h.bus().Last("OnIncrementGold")->payload.AsDouble(), std::optional<double>(products.diamonds[3]));
}

TEST_F(StoreGameTest, ACompletionDuringTheLoadingSceneGrantsOnceInTheWorld) {
    Enter();
    const double gold = Wallet().TotalGold;
    Platform().SetNextOutcome(engine::StoreOutcome::Hold);
    Store().BuyConsumable(3);
    // One frame between the request and the scene change, so the purchase is already held by the
    // store when the world goes away.
    h.Step();
    h.engine().GetBus().Send("OnStartChangeScene", engine::Payload("MainScene"));
    ASSERT_TRUE(h.StepUntil([&] { return h.SceneName() == "LoadScene"; }));
    ASSERT_TRUE(Platform().Release());
    h.Step(2);
    EXPECT_EQ(h.SceneName(), "LoadScene");
    EXPECT_EQ(h.bus().Count("OnIncrementGold"), 0u);
    // The completion was heard in the loading scene, but its grant stays in the waiting list until
    // a world is up again.
    EXPECT_EQ(Store().waitingCount(), 1u);
    ASSERT_TRUE(h.StepUntil([&] { return h.SceneName() == "MainScene"; }));
    h.Step(3);
    EXPECT_EQ(h.bus().Count("OnIncrementGold"), 1u);
    // Reads the saved total, so the gold must have reached the store and not just the wallet in
    // memory.
    EXPECT_EQ(h.store().Load("TotalGold", 0.0), gold + products.diamonds[3]);
    EXPECT_EQ(Store().waitingCount(), 0u);
    EXPECT_TRUE(Platform().ledger().entries().empty());
}

TEST_F(StoreGameTest, APaidPurchaseSurvivesARestartAndIsGrantedOnce) {
    Enter();
    const double gold = Wallet().TotalGold;
    Platform().SetNextOutcome(engine::StoreOutcome::Hold);
    Store().BuyConsumable(3);
    h.Step();
    ASSERT_TRUE(Platform().Release());  // paid and recorded; the game quits before it hears
    // No frame runs after Release, so the game hasn't reacted; the platform's record is what
    // carries the purchase into the next run.
    h.Restart();
    h.Load("MainScene");
    h.Step(3);
    EXPECT_EQ(h.bus().Count("OnIncrementGold"), 1u);
    EXPECT_EQ(h.store().Load("TotalGold", 0.0), gold + products.diamonds[3]);
    // A second restart proves the first grant settled the record. An unsettled one would be
    // delivered again, giving a count of 1 and the pack's gold twice.
    h.Restart();
    h.Load("MainScene");
    h.Step(3);
    EXPECT_EQ(h.bus().Count("OnIncrementGold"), 0u);
    EXPECT_EQ(h.store().Load("TotalGold", 0.0), gold + products.diamonds[3]);
}

TEST_F(StoreGameTest, ThePurchaseIsRecordedForTheEnginesAnalytics) {
    Enter();
    Store().BuyConsumable(2);
    h.Step(2);
    const auto transactions = h.platform().scriptedAnalytics()->Named(engine::AnalyticsService::Engine, "transaction");
    ASSERT_EQ(transactions.size(), 1u);
    const engine::AnalyticsParameters& p = transactions[0].parameters;
    // The order of the parameters is fixed: product, price, currency. The price is checked by name
    // and not by value.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], (engine::AnalyticsParameter{"productId", products.consumableIds[2]}));
    EXPECT_EQ(p[1].name, "price");
    EXPECT_EQ(p[2], (engine::AnalyticsParameter{"currency", std::string("USD")}));
}

TEST(StoreProducts, TheShippedTableAndItsChecks) {
    const auto shipped = scenes::StoreProducts::Read(scenes::StoreProducts::DefaultFile());
    ASSERT_TRUE(shipped.ok()) << shipped.message();
    EXPECT_EQ(shipped->consumableIds.size(), 12u);
    for (size_t i : {7u, 8u, 9u}) EXPECT_EQ(shipped->diamonds[i], 100.0) << "the reminder promises 100";
    EXPECT_EQ(shipped->diamonds[10], 0.0) << "the event pack grants its own contents";
    // Index 6 is left out, so the special offer's amount isn't constrained here.
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 11u}) EXPECT_GT(shipped->diamonds[i], 0.0) << i;
    const auto catalogue = engine::StoreCatalogue::Read(scenes::StoreProducts::DefaultFile());
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    // The same file feeds the platform's catalogue, so an id known to the game but absent there
    // would be a pack nobody can buy.
    for (const std::string& id : shipped->consumableIds) EXPECT_NE(catalogue->Find(id), nullptr) << id;

    struct Case {
        std::string text;
        std::string message;
    };
    // Twelve valid rows, "p0" to "p11", each granting 1. With the three deals below they make a
    // valid table, so a case that changes one part gets the error of that part.
    const std::string twelve = [] {
        std::string rows;
        for (int i = 0; i < 12; ++i) rows += std::string(i ? "," : "") + R"({"id": "p)" + std::to_string(i) + R"(", "diamonds": 1})";
        return "[" + rows + "]";
    }();
    const std::string deals = R"([{"id": "d1"}, {"id": "d2"}, {"id": "d3"}])";
    // The "t" in front of each message is the source name passed to Parse. The last case reuses
    // "p3" from the consumables, which shows that ids must be unique across both lists.
    const Case cases[] = {
        {"{", "t: not valid JSON"},
        {R"({"weekendDeals": )" + deals + "}", "t: field \"consumables\" is missing"},
        {R"({"consumables": [{"id": "a", "diamonds": 1}], "weekendDeals": )" + deals + "}",
         "t: field \"consumables\" must have 12 rows, has 1"},
        {R"({"consumables": )" + twelve + R"(, "weekendDeals": [{"id": "d1"}]})", "t: field \"weekendDeals\" must have 3 rows, has 1"},
        {R"({"consumables": )" + twelve + R"(, "weekendDeals": [{"id": "d1"}, {"id": "p3"}, {"id": "d3"}]})",
         "t: field \"weekendDeals[1].id\" repeats the product \"p3\""},
    };
    for (const Case& c : cases) {
        const auto parsed = scenes::StoreProducts::Parse(c.text, "t");
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.message(), c.message);
    }
    std::string negative = twelve;
    // Replaces the first match, hence the error at row 0. The 13 is the length of the searched
    // text; at 12 the old digit would stay and give -11.
    negative.replace(negative.find("\"diamonds\": 1"), 13, "\"diamonds\": -1");
    const auto bad = scenes::StoreProducts::Parse(R"({"consumables": )" + negative + R"(, "weekendDeals": )" + deals + "}", "t");
    EXPECT_EQ(bad.message(), "t: field \"consumables[0].diamonds\" must be at least 0");
}

}  // namespace

}  // namespace scenes_test
