// The in-app store: initialisation, purchases as scripted, and the ledger that keeps every paid
// purchase until the game has taken it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/local_store.h"
#include "engine/platform/purchase_dialog.h"
#include "engine/platform/scripted_store.h"
#include "harness/harness.h"

namespace engine_test {

namespace {

namespace fs = std::filesystem;

// Holds two consumables and one weekend deal. The id "gems.unsold" is absent, and the tests that
// ask for it rely on that.
constexpr const char* kCatalogue = R"({
  "consumables": [
    {"id": "gems.small", "title": "Small Gems", "currency": "USD", "price": 0.99},
    {"id": "gems.big", "title": "Big Gems", "currency": "EUR", "price": 4.5}
  ],
  "weekendDeals": [{"id": "deal.one", "title": "Deal", "currency": "USD", "price": 2.99}]
})";

// Records every answer; answers ProcessPurchase as told.
struct Recorder : engine::IStoreListener {
    // The store takes ownership of the recorder, so the results go through pointers into objects
    // of the test. Those objects must outlive the store, and all four fields must be set before
    // Initialize.
    std::vector<std::string>* log;
    engine::PurchaseProcessingResult answer;
    engine::IStoreController** controller;
    std::vector<engine::Product>* delivered;

    void OnInitialized(engine::IStoreController& c, engine::IExtensionProvider&) override {
        log->push_back("initialized");
        *controller = &c;
    }
    void OnInitializeFailed(engine::InitializationFailureReason r) override {
        log->push_back(std::string("init failed ") + engine::InitializationFailureReasonName(r));
    }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& p) override {
        log->push_back("purchase " + p.definitionId);
        // A copy is kept, so a test can inspect the receipt or confirm the purchase after this
        // call has returned.
        delivered->push_back(p);
        return answer;
    }
    void OnPurchaseFailed(const engine::Product& p, engine::PurchaseFailureReason r) override {
        log->push_back("failed " + p.definitionId + " " + engine::PurchaseFailureReasonName(r));
    }
};

struct StoreTest : ::testing::Test {
    fs::path folder;
    std::vector<std::string> log;
    std::vector<engine::Product> delivered;
    engine::IStoreController* controller = nullptr;
    // Initialise copies this into the recorder. A test that wants Pending must set it before
    // opening the store; a later change does not reach a store that is already open.
    engine::PurchaseProcessingResult answer = engine::PurchaseProcessingResult::Complete;

    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one program. A folder left by an earlier process with the same id
        // is removed first.
        folder = fs::temp_directory_path() / ("idle-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Stores are locals of the test bodies, so they are destroyed before the folder is deleted
    // here.
    void TearDown() override { fs::remove_all(folder); }

    // A store on the test's folder with the small catalogue, initialised (unless unavailable).
    std::unique_ptr<engine::ScriptedStore> Open(bool unavailable = false) {
        auto store = std::make_unique<engine::ScriptedStore>();
        // Opening a second store on the same folder is how the tests imitate a restart: the ledger
        // file there is what carries over.
        store->SetDataFolder(folder);
        store->SetCatalogue(engine::StoreCatalogue::Parse(kCatalogue, "catalogue"));
        store->SetUnavailable(unavailable);
        Initialise(*store);
        return store;
    }
    void Initialise(engine::Store& store) {
        engine::ConfigurationBuilder builder;
        // Two products are in the catalogue and one is not, so each store opened this way knows a
        // product it cannot sell.
        builder.AddProduct("gems.small", engine::ProductType::Consumable)
            .AddProduct("gems.big", engine::ProductType::Consumable)
            .AddProduct("gems.unsold", engine::ProductType::Consumable);
        auto recorder = std::make_unique<Recorder>();
        recorder->log = &log;
        recorder->answer = answer;
        recorder->controller = &controller;
        recorder->delivered = &delivered;
        store.Initialize(builder, std::move(recorder));
        // Initialisation is answered in this poll, so "initialized" is already in the log on
        // return. Tests that compare later answers clear the log first.
        store.Poll();
    }
    // The id must be one that Initialise asked for, since WithID returns null for others and the
    // result is dereferenced at once.
    void Buy(engine::Store& store, const char* id) { store.InitiatePurchase(*store.WithID(id)); }
};

// Sets the store up by hand instead of through Open, because Open already polls and would hide the
// state between Initialize and the first answer.
TEST_F(StoreTest, InitialisationAnswersAtThePollWithTheCataloguePrices) {
    auto store = std::make_unique<engine::ScriptedStore>();
    store->SetCatalogue(engine::StoreCatalogue::Parse(kCatalogue, "catalogue"));
    store->SetDataFolder(folder);
    engine::ConfigurationBuilder builder;
    builder.AddProduct("gems.big", engine::ProductType::Consumable).AddProduct("gems.unsold", engine::ProductType::Consumable);
    auto recorder = std::make_unique<Recorder>();
    recorder->log = &log;
    recorder->answer = answer;
    recorder->controller = &controller;
    recorder->delivered = &delivered;
    store->Initialize(builder, std::move(recorder));
    EXPECT_TRUE(log.empty()) << "never inside Initialize";
    EXPECT_EQ(store->controller(), nullptr);
    store->Poll();
    ASSERT_EQ(log, std::vector<std::string>{"initialized"});
    ASSERT_NE(store->controller(), nullptr);
    const engine::Product* big = store->WithID("gems.big");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->availableToPurchase);
    EXPECT_EQ(big->metadata.isoCurrencyCode, "EUR");
    // 4.5 has an exact binary form, so comparing the doubles for equality is sound here.
    EXPECT_EQ(big->metadata.localizedPrice, 4.5);
    EXPECT_EQ(big->metadata.localizedTitle, "Big Gems");
    // Asked for but not sold: known, not for sale.
    ASSERT_NE(store->WithID("gems.unsold"), nullptr);
    EXPECT_FALSE(store->WithID("gems.unsold")->availableToPurchase);
    // The catalogue does list "gems.small", but this builder did not request it.
    EXPECT_EQ(store->WithID("gems.small"), nullptr) << "only what the game asked for";
}

TEST_F(StoreTest, InitialisationFailsWhenUnavailableOrWithoutProducts) {
    // The returned store is dropped at once. The log belongs to the fixture and was filled by the
    // poll inside Open, so it can still be read.
    Open(/*unavailable=*/true);
    EXPECT_EQ(log, std::vector<std::string>{"init failed PurchasingUnavailable"});

    log.clear();
    // Without a catalogue none of the three requested products can be sold, which is reported as a
    // failure rather than as an empty store.
    engine::ScriptedStore noCatalogue;
    noCatalogue.SetDataFolder(folder);
    Initialise(noCatalogue);
    EXPECT_EQ(log, std::vector<std::string>{"init failed NoProductsAvailable"});
    EXPECT_EQ(noCatalogue.controller(), nullptr);
}

TEST_F(StoreTest, EachScriptedOutcomeAnswersAtTheNextPoll) {
    struct Case {
        // Empty means that SetNextOutcome is not called, which exercises the default.
        std::optional<engine::StoreOutcome> outcome;
        std::string answer;
    };
    const Case cases[] = {
        {std::nullopt, "purchase gems.small"},  // approved by default
        {engine::StoreOutcome::Approve, "purchase gems.small"},
        {engine::StoreOutcome::Cancel, "failed gems.small UserCancelled"},
        {engine::StoreOutcome::Fail, "failed gems.small PaymentDeclined"},
    };
    // One store serves all the cases, so a purchase left open by one case would disturb the next.
    auto store = Open();
    for (const Case& c : cases) {
        log.clear();
        if (c.outcome) store->SetNextOutcome(*c.outcome);
        Buy(*store, "gems.small");
        EXPECT_TRUE(log.empty());
        store->Poll();
        EXPECT_EQ(log, std::vector<std::string>{c.answer});
        // The recorder answered Complete in the poll before, and the entry is gone after this one.
        // Cancelled and declined purchases must leave no entry either.
        store->Poll();  // the taken purchase leaves the ledger
        EXPECT_TRUE(store->ledger().entries().empty());
    }
}

TEST_F(StoreTest, RequestsTheStoreCannotServeFail) {
    engine::ScriptedStore uninitialised;
    // The product is built by hand because a store that was not initialised has no product list to
    // take it from. The call only has to return without harm; the log is cleared afterwards.
    engine::Product small;
    small.definitionId = "gems.small";
    uninitialised.InitiatePurchase(small);
    auto store = Open();
    log.clear();
    Buy(*store, "gems.unsold");
    // The held purchase keeps the store busy, which is what makes the request for "gems.big" fail.
    store->SetNextOutcome(engine::StoreOutcome::Hold);
    Buy(*store, "gems.small");
    Buy(*store, "gems.big");  // one purchase at a time
    store->Poll();
    // Refusals also wait for Poll and arrive in the order of the requests. The held "gems.small"
    // has no answer yet, so it does not appear.
    EXPECT_EQ(log, (std::vector<std::string>{"failed gems.unsold ProductUnavailable", "failed gems.big ExistingPurchasePending"}));
    // Three requests were made to this store, but the two refused ones are not counted.
    EXPECT_EQ(store->purchaseCount(), 1);
}

TEST_F(StoreTest, AHeldPurchaseWaitsUntilReleasedAndIsRecordedBeforeDelivery) {
    auto store = Open();
    log.clear();
    store->SetNextOutcome(engine::StoreOutcome::Hold);
    Buy(*store, "gems.big");
    // Polling does not end a hold; that takes Release.
    store->Poll();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(store->ledger().entries().empty()) << "not paid yet";
    ASSERT_TRUE(store->Release());
    // The first call used up the held purchase, so there is nothing left to release.
    EXPECT_FALSE(store->Release());
    // Paid: on disk before the game hears of it.
    ASSERT_EQ(store->ledger().entries().size(), 1u);
    EXPECT_TRUE(fs::exists(folder / engine::PurchaseLedger::kFileName));
    // Payment is recorded by Release and delivered by the next Poll. If the program ended between
    // the two, the file would still hold the purchase.
    EXPECT_TRUE(log.empty());
    store->Poll();
    EXPECT_EQ(log, std::vector<std::string>{"purchase gems.big"});
}

TEST_F(StoreTest, TheReceiptHasTheTransactionAndAnEmptySignature) {
    auto store = Open();
    Buy(*store, "gems.small");
    store->Poll();
    ASSERT_EQ(delivered.size(), 1u);
    const engine::Product& p = delivered[0];
    EXPECT_FALSE(p.transactionId.empty());
    // The receipt is JSON nested in strings: "Payload" is a text that holds JSON, and its "json"
    // field is again such a text. Each layer needs its own parse before its fields can be read.
    const auto receipt = nlohmann::json::parse(p.receipt);
    EXPECT_EQ(receipt["TransactionID"], p.transactionId);
    const auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
    EXPECT_EQ(payload["signature"], "");
    const auto order = nlohmann::json::parse(payload["json"].get<std::string>());
    EXPECT_EQ(order["productId"], "gems.small");
    // The order inside and the receipt outside must carry the same id as the product's
    // transaction.
    EXPECT_EQ(order["orderId"], p.transactionId);
}

TEST_F(StoreTest, APendingPurchaseStaysUntilConfirmedAndComesBackAfterARestart) {
    answer = engine::PurchaseProcessingResult::Pending;
    {
        auto store = Open();
        Buy(*store, "gems.small");
        store->Poll();
        // One more poll than delivery needs. A completed purchase would leave the ledger here,
        // while a pending one must stay.
        store->Poll();
        ASSERT_EQ(store->ledger().entries().size(), 1u);
    }
    // A new run on the same folder delivers it again, right after initialising.
    log.clear();
    // Emptied so that the first element is the redelivered product, the one confirmed below.
    delivered.clear();
    answer = engine::PurchaseProcessingResult::Pending;
    auto store = Open();
    // Open polls once, so the initialisation and the redelivery both happen in that poll, in this
    // order.
    EXPECT_EQ(log, (std::vector<std::string>{"initialized", "purchase gems.small"}));
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_NE(controller, nullptr);
    controller->ConfirmPendingPurchase(delivered[0]);
    // Confirming does not drop the entry at once; the next Poll does.
    EXPECT_EQ(store->ledger().entries().size(), 1u) << "leaves after the frame that granted it";
    store->Poll();
    EXPECT_TRUE(store->ledger().entries().empty());
    // Closes this store before another one opens on the same folder.
    store.reset();
    log.clear();
    Open();
    // A confirmed purchase that was still in the file would show up here as a second "purchase
    // gems.small".
    EXPECT_EQ(log, std::vector<std::string>{"initialized"}) << "granted once";
}

TEST_F(StoreTest, ACompletedPurchaseLeavesTheLedgerEvenWhenTheStoreClosesFirst) {
    {
        auto store = Open();
        Buy(*store, "gems.small");
        // This poll delivers the purchase, and the store closes before the next poll could drop
        // the entry. The closing itself must take it out, or the reopened store would deliver it
        // twice.
        store->Poll();
    }
    log.clear();
    Open();
    EXPECT_EQ(log, std::vector<std::string>{"initialized"});
}

TEST_F(StoreTest, ADamagedLedgerIsMovedAsideAndTheStoreStillOpens) {
    // The outer object is never closed, so the text is not valid JSON. The stream is a temporary,
    // so the file is written and closed by the end of this statement.
    std::ofstream(folder / engine::PurchaseLedger::kFileName) << "{\"purchases\": [ {\"productId\": 3} ]";
    auto store = Open();
    EXPECT_EQ(log, std::vector<std::string>{"initialized"});
    EXPECT_FALSE(fs::exists(folder / engine::PurchaseLedger::kFileName));
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Just the start of the name is compared, because the rest after the dash is not fixed by
        // this test.
        aside = aside || entry.path().filename().string().starts_with("store_ledger.json.damaged-");
    }
    EXPECT_TRUE(aside);
    Buy(*store, "gems.small");
    // No poll has run since Buy: an approved purchase enters the ledger during the request, and
    // the store can record again after the damaged file was moved.
    EXPECT_EQ(store->ledger().entries().size(), 1u);
}

TEST(PurchaseLedger, ParseNamesTheBadField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text has one fault, and the message must give its full path, list index included. For
    // example, a number as the product of the first purchase is reported at
    // "purchases[0].productId".
    const Case cases[] = {
        {"[]", "store ledger: field \"(file)\" must be an object"},
        {"{}", "store ledger: field \"purchases\" is missing"},
        {R"({"purchases": {}})", "store ledger: field \"purchases\" must be a list"},
        {R"({"purchases": [1]})", "store ledger: field \"purchases[0]\" must be an object"},
        {R"({"purchases": [{"productId": "a", "receipt": ""}]})", "store ledger: field \"purchases[0].transactionId\" is missing"},
        {R"({"purchases": [{"transactionId": "t", "productId": 3, "receipt": ""}]})",
         "store ledger: field \"purchases[0].productId\" must be a text"},
        {R"({"purchases": [{"transactionId": "", "productId": "a", "receipt": ""}]})",
         "store ledger: field \"purchases[0].transactionId\" must not be empty"},
    };
    for (const Case& c : cases) {
        const auto parsed = engine::PurchaseLedger::Parse(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.message(), c.message);
    }
    // The first receipt contains quotes, so Format has to escape them for the round trip to
    // succeed. The second is empty, which is allowed for a receipt though not for a transactionId.
    const std::vector<engine::PurchaseLedger::Entry> entries{{"t1", "gems", "{\"r\":1}"}, {"t2", "gems.big", ""}};
    const auto back = engine::PurchaseLedger::Parse(engine::PurchaseLedger::Format(entries));
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back.value(), entries);
}

TEST(StoreCatalogue, ParseChecksEveryProduct) {
    struct Case {
        // The value of "consumables" alone; the loop puts the opening of the object before it and
        // the deals after it.
        const char* rows;
        const char* message;
    };
    // Starts with a comma and ends with the closing brace, completing the object that each case
    // begins. Its product "d" is valid and lets the fourth case show that ids must be unique
    // across both lists.
    const std::string deals = R"(, "weekendDeals": [{"id": "d", "title": "D", "currency": "USD", "price": 1}]})";
    // Wrong types are refused, not converted: the price "1" as a text fails although it reads as a
    // number. A price of 0 is a number but still fails, as it must be above 0.
    const Case cases[] = {
        {R"([])", "c: field \"consumables\" must be a list of products"},
        {R"([{"title": "A", "currency": "USD", "price": 1}])", "c: field \"consumables[0].id\" is missing"},
        {R"([{"id": "a b", "title": "A", "currency": "USD", "price": 1}])",
         "c: field \"consumables[0].id\" must be 1 to 64 letters, digits, '.', '_' or '-'"},
        {R"([{"id": "d", "title": "A", "currency": "USD", "price": 1}])", "c: field \"weekendDeals[0].id\" repeats the product \"d\""},
        {R"([{"id": "a", "title": "", "currency": "USD", "price": 1}])", "c: field \"consumables[0].title\" must not be empty"},
        {R"([{"id": "a", "title": "A", "currency": "usd", "price": 1}])",
         "c: field \"consumables[0].currency\" must be three capital letters"},
        {R"([{"id": "a", "title": "A", "currency": "USD", "price": "1"}])", "c: field \"consumables[0].price\" must be a number"},
        {R"([{"id": "a", "title": "A", "currency": "USD", "price": 0}])", "c: field \"consumables[0].price\" must be above 0"},
    };
    for (const Case& c : cases) {
        // The second argument names the source and becomes the "c: " at the front of each message.
        const auto parsed = engine::StoreCatalogue::Parse(std::string(R"({"consumables": )") + c.rows + deals, "c");
        ASSERT_FALSE(parsed.ok()) << c.rows;
        EXPECT_EQ(parsed.message(), c.message);
    }
    // Text that is not JSON must come back as a failed result too, without an exception escaping.
    EXPECT_FALSE(engine::StoreCatalogue::Parse("{", "c").ok());
}

TEST(LocalStore, ThePurchaseDialogAsksAboveEveryScreenAndAnswersTheStore) {
    // This store asks through a dialog on screen, so it needs a running engine, and the harness
    // supplies one along with the data folder.
    harness::Harness h;
    engine::LocalStore store(h.engine());
    store.SetDataFolder(h.dataFolder());
    store.SetCatalogue(engine::StoreCatalogue::Parse(kCatalogue, "catalogue"));
    std::vector<std::string> log;
    std::vector<engine::Product> delivered;
    engine::IStoreController* controller = nullptr;
    auto recorder = std::make_unique<Recorder>();
    recorder->log = &log;
    recorder->answer = engine::PurchaseProcessingResult::Complete;
    recorder->controller = &controller;
    recorder->delivered = &delivered;
    engine::ConfigurationBuilder builder;
    builder.AddProduct("gems.big", engine::ProductType::Consumable);
    store.Initialize(builder, std::move(recorder));
    store.Poll();

    // Cancel comes first, so the second round also proves that the dialog can open again after
    // being dismissed.
    for (const char* button : {"CancelButton", "BuyButton"}) {
        store.InitiatePurchase(*store.WithID("gems.big"));
        // The dialog is up as soon as InitiatePurchase returns, with no poll in between.
        ASSERT_TRUE(h.Active("PurchaseDialog")) << button;
        EXPECT_EQ(h.Text("PurchaseDialog/Panel/Product"), "Big Gems");
        // The catalogue price 4.5 is shown with two decimals after the currency code.
        EXPECT_EQ(h.Text("PurchaseDialog/Panel/Price"), "EUR 4.50");
        ASSERT_TRUE(h.Click(std::string("PurchaseDialog/Panel/") + button));
        EXPECT_FALSE(h.Active("PurchaseDialog"));
        // The click closes the dialog, and this poll passes the answer to the listener.
        store.Poll();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"initialized", "failed gems.big UserCancelled", "purchase gems.big"}));
}

}  // namespace

}  // namespace engine_test
