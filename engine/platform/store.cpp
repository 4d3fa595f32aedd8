/*
 * Carries a purchase from request through approval and ledger record to delivery, with the
 * listener called from Poll. InitiatePurchase hands one purchase at a time to the subclass's
 * Decide, whose Approve or Refuse queues the result in m_due. Poll first removes settled
 * transactions from the ledger, then answers the queue. Initialisation goes through the same queue
 * and also redelivers what the ledger still holds. Completed and confirmed purchases meet in
 * m_settled, which delays their removal from the ledger until a later poll.
 */
#include "engine/platform/store.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/net/json.h"

namespace engine {

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type) {
    m_products.emplace_back(std::move(id), type);
    return *this;
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

// Purchases settled since the last poll still have to leave the ledger, or the next start would
// deliver them again.
Store::~Store() { ForgetSettled(); }

void Store::SetDataFolder(const std::filesystem::path& folder) { m_folder = folder; }

void Store::SetCatalogue(Result<StoreCatalogue> catalogue) { m_catalogue = std::move(catalogue); }

void Store::Initialize(const ConfigurationBuilder& builder, std::unique_ptr<IStoreListener> listener) {
    // Only a running or successful initialisation blocks another. AnswerInitialise clears
    // m_initialising even when it fails, so a game may then try again with a new listener.
    if (m_initialised || m_initialising) {
        Log::Warning("store: already initialised; the second request is ignored");
        return;
    }
    m_initialising = true;
    m_listener = std::move(listener);
    m_configured = builder.products();
    m_due.push_back({Due::Kind::Initialise, {}, {}});
}

const Product* Store::WithID(std::string_view id) const {
    for (const Product& p : m_products) {
        if (p.definitionId == id) return &p;
    }
    return nullptr;
}

void Store::InitiatePurchase(const Product& product) {
    // The caller's product serves only for its id; what gets bought is the store's own copy, with
    // its availability and empty receipt.
    const Product* known = m_initialised ? WithID(product.definitionId) : nullptr;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    if (!m_initialised) reason = PurchaseFailureReason::PurchasingUnavailable;
    else if (!known || !known->availableToPurchase) reason = PurchaseFailureReason::ProductUnavailable;
    else if (m_inProgress) reason = PurchaseFailureReason::ExistingPurchasePending;
    else {
        // Must be set before Decide, because a subclass may call Approve or Refuse before Decide
        // returns, and both do nothing without a purchase in progress.
        m_inProgress = *known;
        Decide(*m_inProgress);
        return;
    }
    // Refusals are queued too, so the game never gets OnPurchaseFailed from inside its own
    // InitiatePurchase call.
    m_due.push_back({Due::Kind::Failed, product, reason});
}

void Store::Approve() {
    if (!m_inProgress) return;
    // Copied out before the reset, which destroys the original and lets another purchase begin.
    Product product = *m_inProgress;
    m_inProgress.reset();
    product.transactionId = NewTransactionId();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string order = Json{{"orderId", product.transactionId}, {"productId", product.definitionId}, {"purchaseTime", ms}}.dump();
    // The order is JSON text inside the payload, itself JSON text inside the receipt. A reader
    // parses the receipt, then its Payload, then that object's json member to reach orderId.
    const std::string payload = Json{{"json", order}, {"signature", ""}}.dump();
    product.receipt = Json{{"Store", "DesktopStore"}, {"TransactionID", product.transactionId}, {"Payload", payload}}.dump();
    // Recorded before the game hears of it: from here on the purchase survives anything.
    if (Status recorded = m_ledger.Add({product.transactionId, product.definitionId, product.receipt}); !recorded) {
        Log::Error("store: the purchase could not be recorded, so it is refused: " + recorded.message());
        m_due.push_back({Due::Kind::Failed, product, PurchaseFailureReason::Unknown});
        return;
    }
    m_due.push_back({Due::Kind::Deliver, std::move(product), {}});
}

void Store::Refuse(PurchaseFailureReason reason) {
    if (!m_inProgress) return;
    // The product is copied into the queue before the reset below destroys it.
    m_due.push_back({Due::Kind::Failed, *m_inProgress, reason});
    m_inProgress.reset();
}

void Store::ConfirmPendingPurchase(const Product& product) {
    if (product.transactionId.empty()) {
        Log::Warning("store: confirming " + product.definitionId + " with no transaction; nothing to confirm");
        return;
    }
    // Only the id is noted here; the ledger entry goes at the start of the next poll or in the
    // destructor.
    m_settled.push_back(product.transactionId);
}

void Store::ForgetSettled() {
    for (const std::string& id : m_settled) {
        if (Status removed = m_ledger.Remove(id); !removed) {
            Log::Error("store: " + removed.message() + "; the purchase stays recorded and comes back at the next start");
        }
    }
    // Ids whose removal failed are dropped as well, so this run does not try them again.
    m_settled.clear();
}

void Store::Poll() {
    // Runs before any delivery, so a purchase completed during this poll stays recorded until the
    // next one.
    ForgetSettled();
    std::vector<Due> due;
    // Swapping leaves m_due empty for whatever the listener queues during the loop; those answers
    // wait for the next poll, and the loop's vector does not change under it.
    due.swap(m_due);
    for (Due& d : due) {
        switch (d.kind) {
            case Due::Kind::Initialise: AnswerInitialise(); break;
            case Due::Kind::Failed:
                if (m_listener) m_listener->OnPurchaseFailed(d.product, d.reason);
                break;
            case Due::Kind::Deliver: Deliver(d.product); break;
        }
    }
}

void Store::AnswerInitialise() {
    m_initialising = false;
    auto fail = [this](InitializationFailureReason reason) {
        if (m_listener) m_listener->OnInitializeFailed(reason);
    };
    if (Unavailable()) return fail(InitializationFailureReason::PurchasingUnavailable);
    if (!m_catalogue) {
        Log::Error("store: " + m_catalogue.message());
        return fail(InitializationFailureReason::NoProductsAvailable);
    }
    // A failed earlier attempt may have left products here.
    m_products.clear();
    bool any = false;
    for (const auto& [id, type] : m_configured) {
        // An id configured twice keeps its first entry and type.
        if (WithID(id)) continue;
        Product p;
        p.definitionId = id;
        p.storeSpecificId = id;
        p.type = type;
        // A configured product missing from the catalogue is still listed, but stays unavailable,
        // and buying it fails with ProductUnavailable. One match is enough to initialise: with
        // three configured and one found, the store opens with three products.
        if (const StoreCatalogue::Entry* entry = m_catalogue->Find(id)) {
            p.availableToPurchase = true;
            p.metadata = {entry->currency, entry->price, entry->title};
            any = true;
        }
        m_products.push_back(std::move(p));
    }
    if (!any) return fail(InitializationFailureReason::NoProductsAvailable);
    if (Status opened = m_ledger.Open(m_folder); !opened) Log::Error(opened.message());
    // Set before OnInitialized, so the listener can already use controller() and start purchases
    // from inside that call.
    m_initialised = true;
    if (m_listener) m_listener->OnInitialized(*this, *this);
    // What was paid for and never taken is delivered again, oldest first.
    const std::vector<PurchaseLedger::Entry> waiting = m_ledger.entries();
    // The loop walks a copy because ProcessPurchase may start a purchase that is approved at once,
    // which adds to the ledger in the middle of the loop.
    for (const PurchaseLedger::Entry& entry : waiting) {
        if (!WithID(entry.productId)) {
            Log::Warning("store: a recorded purchase of " + entry.productId + " names no product of this game; it stays recorded");
            continue;
        }
        Deliver(Delivery(entry));
    }
}

Product Store::Delivery(const PurchaseLedger::Entry& entry) const {
    // Dereferences the lookup unchecked, so the caller must first make sure the product exists, as
    // AnswerInitialise does.
    Product p = *WithID(entry.productId);
    p.transactionId = entry.transactionId;
    p.receipt = entry.receipt;
    return p;
}

void Store::Deliver(const Product& product) {
    // With no listener the purchase counts as Pending and stays in the ledger for a later
    // initialisation.
    const PurchaseProcessingResult result = m_listener ? m_listener->ProcessPurchase(product) : PurchaseProcessingResult::Pending;
    if (result == PurchaseProcessingResult::Complete) m_settled.push_back(product.transactionId);
}

std::string Store::NewTransactionId() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The counter separates purchases made in the same millisecond: two at 5000 become
    // desktop-5000-1 and desktop-5000-2. It restarts with each store, where the time tells the ids
    // apart.
    return "desktop-" + std::to_string(ms) + "-" + std::to_string(++m_transactions);
}

}  // namespace engine
