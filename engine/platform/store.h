#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/platform/purchase_ledger.h"
#include "engine/platform/store_catalogue.h"

namespace engine {

enum class ProductType { Consumable };

struct ProductMetadata {
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
    std::string localizedTitle;
};

// A product as the store knows it; receipt and transaction id belong to the purchase being
// delivered (empty outside a delivery).
struct Product {
    std::string definitionId;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    ProductMetadata metadata;
    std::string receipt;
    std::string transactionId;
};

// The products a game asks the store for.
class ConfigurationBuilder {
public:
    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
    const std::vector<std::pair<std::string, ProductType>>& products() const { return m_products; }

private:
    std::vector<std::pair<std::string, ProductType>> m_products;
};

enum class PurchaseProcessingResult { Complete, Pending };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
const char* InitializationFailureReasonName(InitializationFailureReason reason);  // "PurchasingUnavailable" ...
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);              // "UserCancelled" ...

// What the game reaches once the store has initialised.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const std::vector<Product>& products() const = 0;
    // Null when the store has no product of that id.
    virtual const Product* WithID(std::string_view id) const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
    // Ends a purchase that ProcessPurchase answered Pending: it leaves the ledger for good.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// The store's platform-specific extras; the desktop has none.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
};

// The game's side. Called only from Store::Poll, on the main thread.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // Complete: the purchase leaves the ledger now. Pending: it stays until confirmed, and a
    // later initialisation delivers it again.
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// The in-app store of one engine. A purchase the player approved is written to the ledger in
// the data folder before the game hears of it and leaves it only when completed or confirmed,
// so a crash, a quit or a grant with no receiver never loses it. How a purchase is approved is
// the subclass's (a dialog for a desktop player, a script for tests).
class Store : public IStoreController, public IExtensionProvider {
public:
    ~Store() override;

    // Where the ledger and the analytics lines live; set when the platform joins an engine.
    void SetDataFolder(const std::filesystem::path& folder);
    // The products the store sells; an unreadable file leaves the store unable to initialise.
    void SetCatalogue(Result<StoreCatalogue> catalogue);

    // Answered at the next Poll. A second call once initialised is ignored.
    void Initialize(const ConfigurationBuilder& builder, std::unique_ptr<IStoreListener> listener);
    // Null until initialised; the game's handles to it.
    IStoreController* controller() { return m_initialised ? this : nullptr; }
    IExtensionProvider* extensions() { return m_initialised ? this : nullptr; }

    const std::vector<Product>& products() const override { return m_products; }
    const Product* WithID(std::string_view id) const override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    // Answers what is due; once a frame, on the main thread.
    void Poll();

    const PurchaseLedger& ledger() const { return m_ledger; }
    // The purchase waiting for the player's (or the script's) answer, if any.
    const Product* purchaseInProgress() const { return m_inProgress ? &*m_inProgress : nullptr; }

protected:
    // Asks for the player's answer to the purchase in progress; Approve or Refuse follows,
    // now or later.
    virtual void Decide(const Product& product) = 0;
    // True when the store service cannot be reached at all (initialisation then fails).
    virtual bool Unavailable() const { return false; }
    void Approve();
    void Refuse(PurchaseFailureReason reason);

private:
    struct Due {
        enum class Kind { Initialise, Failed, Deliver } kind;
        Product product;
        PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    };
    void AnswerInitialise();
    void Deliver(const Product& product);
    Product Delivery(const PurchaseLedger::Entry& entry) const;
    void ForgetSettled();
    std::string NewTransactionId();

    std::filesystem::path m_folder;
    Result<StoreCatalogue> m_catalogue = Result<StoreCatalogue>::Fail("store: no product catalogue");
    std::unique_ptr<IStoreListener> m_listener;
    std::vector<std::pair<std::string, ProductType>> m_configured;
    std::vector<Product> m_products;
    PurchaseLedger m_ledger;
    std::vector<Due> m_due;
    // Taken purchases leave the ledger at the next poll, after the save store has committed
    // the frame that granted them.
    std::vector<std::string> m_settled;
    std::optional<Product> m_inProgress;
    uint64_t m_transactions = 0;
    bool m_initialising = false;
    bool m_initialised = false;
};

}  // namespace engine
