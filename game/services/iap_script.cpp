/*
 * Turns purchase requests into store orders and delivered purchases into rewards sent over the
 * bus. InitializePurchasing registers both id tables with the store, so they must be filled before
 * it runs; the store then answers through Link. Each delivery goes through Resolve and
 * ReceiverReady to Grant, and is either completed at once or kept in m_waiting. Update retries the
 * waiting ones and confirms each after its grant. On both paths the reward goes out before the
 * store is told that the purchase is finished.
 */
#include "game/services/iap_script.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/platform/platform.h"
#include "game/common/local_date.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/economy/money_manager.h"
#include "game/services/receipt_signature.h"
#include "game/services/weekend_deals_handler.h"

namespace game {
namespace {

// These are positions in kProductIDConsumable, not product ids. Inserting or removing an entry
// ahead of them shifts the meaning of every later index, so the table and these constants must
// change together.
constexpr int kSpecialOffer = 6;
constexpr int kStarterPackFirst = 7;
constexpr int kStarterPackLast = 9;
constexpr int kEventPack = 10;
constexpr double kSpecialOfferMultiplier = 12.0;
constexpr double kStarterPackMultiplier = 3.0;

// Shortest general form, no group separators: 100 gives "100".
std::string Number(double value, const engine::Culture& culture) { return engine::FormatNumber(value, "R", culture); }

// Forwards the store's answers to the component while it lives; a purchase delivered after it
// is gone stays pending, so the next start delivers it again.
class Link : public engine::IStoreListener {
public:
    explicit Link(engine::Handle<IAP_Script> target) : m_target(target) {}
    void OnInitialized(engine::IStoreController& c, engine::IExtensionProvider& e) override {
        if (IAP_Script* t = m_target.Get()) t->OnInitialized(c, e);
    }
    void OnInitializeFailed(engine::InitializationFailureReason reason) override {
        if (IAP_Script* t = m_target.Get()) t->OnInitializeFailed(reason);
    }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& product) override {
        IAP_Script* t = m_target.Get();
        return t ? t->ProcessPurchase(product) : engine::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) override {
        if (IAP_Script* t = m_target.Get()) t->OnPurchaseFailed(product, reason);
    }

private:
    // A handle, not a pointer: the store receives ownership of the link, which can therefore
    // outlive the component. Each callback looks the target up afresh.
    engine::Handle<IAP_Script> m_target;
};

}  // namespace

// The price keeps no padding zeros and follows the culture's decimal sign: 5.0 in USD reads "USD
// 5", and 0.99 reads "USD 0,99" where the comma is the decimal sign.
std::string IAP_Script::PriceText(const engine::Product& product, const engine::Culture& culture) {
    return product.metadata.isoCurrencyCode + " " + Number(product.metadata.localizedPrice, culture);
}

engine::Platform* IAP_Script::Services() const { return engine::Platform::Of(GetEngine()); }

// Null when the engine has no platform services, so callers test the result before using it.
engine::Store* IAP_Script::StoreService() const {
    engine::Platform* platform = Services();
    return platform ? &platform->store() : nullptr;
}

void IAP_Script::OnEnable() {
    Listen(messages::OnBuyChips, &IAP_Script::OnBuyChips);
    Listen(messages::OnBuyWeekendDeal, &IAP_Script::OnBuyWeekendDeal);
    Listen(messages::OnSetWhereIsButton, &IAP_Script::OnSetWhereIsButton);
}

void IAP_Script::Start() {
    if (!IsInitialized()) InitializePurchasing();
}

bool IAP_Script::IsInitialized() const {
    engine::Platform* platform = Services();
    return platform && platform->store().controller() && platform->store().extensions();
}

void IAP_Script::InitializePurchasing() {
    if (IsInitialized()) return;
    engine::Store* store = StoreService();
    if (!store) {
        engine::Log::Warning("store: no platform services; purchases stay unavailable");
        return;
    }
    engine::ConfigurationBuilder builder;
    // Both tables are registered as consumables, a type that can be bought again once the earlier
    // purchase has been confirmed.
    for (const std::string& id : kProductIDConsumable) builder.AddProduct(id, engine::ProductType::Consumable);
    for (const std::string& id : WeekendDealIDs) builder.AddProduct(id, engine::ProductType::Consumable);
    store->Initialize(builder, std::make_unique<Link>(GetHandle<IAP_Script>()));
}

void IAP_Script::OnInitialized(engine::IStoreController& controller, engine::IExtensionProvider&) {
    engine::Log::Info("OnInitialized: PASS");
    const engine::Culture& culture = GetEngine().GetDevice().culture();
    auto prices = [&](const std::vector<std::string>& ids) {
        std::vector<std::string> texts;
        for (const std::string& id : ids) {
            const engine::Product* product = controller.WithID(id);
            // A product that is unknown or not for sale still gets an empty text, which keeps
            // price and product indexes equal. If the second of three ids is unavailable, the list
            // holds a price, an empty text and a price.
            texts.push_back(product && product->availableToPurchase ? PriceText(*product, culture) : std::string());
        }
        return texts;
    };
    StringtempCurrency = prices(kProductIDConsumable);
    WeekendDealCurrency = prices(WeekendDealIDs);
    // Raised last, when both price lists are complete, so code that waits for the flag never reads
    // a half-filled pair.
    LoadMoneyCurrency = true;
}

void IAP_Script::OnInitializeFailed(engine::InitializationFailureReason reason) {
    engine::Log::Warning(std::string("OnInitializeFailed InitializationFailureReason:") + engine::InitializationFailureReasonName(reason));
}

void IAP_Script::BuyConsumable(int32_t num) {
    // Records the request even when the index is refused below. Grants don't read it; they find
    // their index again from the delivered product id.
    numIdConsumable = num;
    if (num < 0 || static_cast<size_t>(num) >= kProductIDConsumable.size()) {
        engine::Log::Error("store: no consumable at index " + std::to_string(num) + "; nothing is bought");
        return;
    }
    BuyProductID(kProductIDConsumable[static_cast<size_t>(num)]);
}

void IAP_Script::OnBuyWeekendDeal(const std::string& productId) {
    const auto it = std::find(WeekendDealIDs.begin(), WeekendDealIDs.end(), productId);
    // An id outside the deal table leaves the last index unchanged, and the purchase is still
    // tried, with the store's own catalogue deciding whether the id exists.
    if (it != WeekendDealIDs.end()) numDealIdConsumable = static_cast<int32_t>(it - WeekendDealIDs.begin());
    BuyProductID(productId);
}

// Only starts the purchase. The outcome comes back later through Link, as ProcessPurchase or
// OnPurchaseFailed, so a return from here says nothing about success.
void IAP_Script::BuyProductID(const std::string& productId) {
    engine::Store* store = StoreService();
    engine::IStoreController* controller = IsInitialized() && store ? store->controller() : nullptr;
    if (!controller) {
        engine::Log::Warning("BuyProductID FAIL. Not initialized.");
        return;
    }
    const engine::Product* product = controller->WithID(productId);
    if (!product || !product->availableToPurchase) {
        engine::Log::Warning("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    engine::Log::Info("Purchasing product asychronously: '" + product->definitionId + "'");
    controller->InitiatePurchase(*product);
}

// The consumable table is searched first and the first hit wins, so an id present in both tables
// is treated as a consumable. The position found selects the reward: an id in the eighth place
// gives index 7, a starter pack. No hit returns Unknown with index -1, which must not reach the
// grant code.
IAP_Script::Match IAP_Script::Resolve(const std::string& productId) const {
    for (size_t i = 0; i < kProductIDConsumable.size(); ++i) {
        if (kProductIDConsumable[i] == productId) return {Kind::Consumable, static_cast<int>(i)};
    }
    for (size_t i = 0; i < WeekendDealIDs.size(); ++i) {
        if (WeekendDealIDs[i] == productId) return {Kind::Deal, static_cast<int>(i)};
    }
    return {};
}

bool IAP_Script::ReceiverReady(const Match& match) const {
    if (match.kind == Kind::Deal) {
        // When set, this callback decides alone and the scene is not searched.
        if (dealGrantReady) return dealGrantReady();
        engine::SceneObject* object = FindObject(object_paths::WeekendDealsHandler);
        const auto* handler = object ? object->GetComponent<WeekendDealsHandler>() : nullptr;
        return handler && handler->hasData;
    }
    // Diamonds and multipliers go to the wallet and the cards of the world being played.
    engine::SceneObject* walletObject = FindObject(object_paths::MoneyManager);
    auto* wallet = walletObject ? walletObject->GetComponent<MoneyManager>() : nullptr;
    // Finding the wallet is not enough: a disabled one, or one on an inactive object, also makes
    // the purchase wait.
    if (!wallet || !wallet->isActiveAndEnabled()) return false;
    if (match.index >= kStarterPackFirst && match.index <= kStarterPackLast) {
        // The pack's cash comes from the world's starter-pack offer.
        engine::SceneObject* offer = FindObject(object_paths::StarterPackManager);
        return offer && offer->activeInHierarchy();
    }
    return true;
}

// Decides between three outcomes: an unknown id stays pending without being queued, a known one
// without a receiver is queued and stays pending, and the rest is granted and completed.
engine::PurchaseProcessingResult IAP_Script::ProcessPurchase(const engine::Product& product) {
    const Match match = Resolve(product.definitionId);
    if (match.kind == Kind::Unknown) {
        engine::Log::Error("ProcessPurchase: FAIL. Unrecognized product: '" + product.definitionId + "'");
        GetBus().Send(messages::OnGA_NormalReport, engine::Payload("Purchase_IAP:failpurchase:" + product.definitionId));
        // Kept by the store: a later version of the game may know it.
        return engine::PurchaseProcessingResult::Pending;
    }
    if (!ReceiverReady(match)) {
        // The store may deliver a pending purchase again while it is already queued. Comparing
        // transaction ids keeps one entry for each transaction; without this, Update would grant
        // the same payment twice. Two separate purchases of one product have different transaction
        // ids and both stay.
        const bool known = std::any_of(m_waiting.begin(), m_waiting.end(),
                                       [&](const engine::Product& p) { return p.transactionId == product.transactionId; });
        if (!known) m_waiting.push_back(product);
        engine::Log::Info("store: " + product.definitionId + " waits for its receiver");
        return engine::PurchaseProcessingResult::Pending;
    }
    // The grant precedes the Complete answer, so if the game stops in between, the store still
    // holds the purchase open instead of closed but unpaid.
    Grant(match, product);
    return engine::PurchaseProcessingResult::Complete;
}

void IAP_Script::Update() {
    if (m_waiting.empty()) return;
    engine::Store* store = StoreService();
    // Without a controller nothing could be confirmed, so the queue is left untouched for a later
    // frame.
    if (!store || !store->controller()) return;
    std::vector<engine::Product> waiting;
    // The queue is moved into a local list before the loop. Entries that are still not ready go
    // back into m_waiting, and a delivery arriving during a grant can be added there without
    // disturbing the iteration. With three waiting and two ready, one entry remains afterwards.
    waiting.swap(m_waiting);
    for (const engine::Product& product : waiting) {
        const Match match = Resolve(product.definitionId);
        if (!ReceiverReady(match)) {
            m_waiting.push_back(product);
            continue;
        }
        Grant(match, product);
        // Closes the purchase that ProcessPurchase had answered with Pending. If this were left
        // out, the store would deliver it again after a restart and it would be granted a second
        // time.
        store->controller()->ConfirmPendingPurchase(product);
    }
}

// Everything that is not a deal is taken as a consumable; this relies on ProcessPurchase having
// turned unknown ids away before granting or queueing.
void IAP_Script::Grant(const Match& match, const engine::Product& product) {
    if (match.kind == Kind::Deal) GrantDeal(product);
    else GrantConsumable(match.index, product);
}

void IAP_Script::GrantConsumable(int index, const engine::Product& product) {
    engine::MessageBus& bus = GetBus();
    const engine::Culture& culture = GetEngine().GetDevice().culture();
    const size_t i = static_cast<size_t>(index);
    // The reward table runs parallel to the product ids. If it is shorter, the missing entry
    // counts as 0 and the purchase is still processed and reported.
    const double gold = i < numGoldReward.size() ? numGoldReward[i] : 0.0;
    engine::Log::Info("ProcessPurchase: PASS. Product: '" + product.definitionId + "'");
    if (engine::Platform* platform = Services()) {
        platform->engineAnalytics().Transaction(product.definitionId, product.metadata.localizedPrice, product.metadata.isoCurrencyCode);
    }
    const std::string signature = ReadReceiptSignature(product.receipt);
    const std::string currency = product.metadata.isoCurrencyCode;
    const std::string amount = Number(product.metadata.localizedPrice, culture);
    const std::string itemId = Number(gold, culture) + "Gold";

    std::string cartType;
    std::string label;
    // Each branch sends its rewards and also sets the two names used by the reports below, so a
    // new kind of pack needs both. The special offer and the starter packs add a permanent
    // multiplier, 12 and 3, on top of the diamonds.
    if (index == kSpecialOffer) {
        bus.Send(messages::OnIncrementGold, engine::Payload(gold));
        bus.Send(messages::OnPermanentMultiplier, engine::Payload(kSpecialOfferMultiplier));
        bus.Send(messages::OnCloseSpecialOffer, engine::Payload(0));
        cartType = label = "SpecialOffer";
    } else if (index >= kStarterPackFirst && index <= kStarterPackLast) {
        bus.Send(messages::OnIncrementGold, engine::Payload(gold));
        bus.Send(messages::OnPermanentMultiplier, engine::Payload(kStarterPackMultiplier));
        bus.Send(messages::OnSuccessBuyStarterPack, engine::Payload(0));
        bus.Send(messages::OnCloseStarterPack, engine::Payload(0));
        cartType = label = "StarterPack";
    } else if (index == kEventPack) {
        // The event pack sends no diamonds of its own; its buyer is served by whoever handles this
        // message.
        bus.Send(messages::OnDonePurchaseEventIAP, engine::Payload(0));
        isAlreadyPurchaseEvent = true;
        cartType = label = "StarterPack";
    } else {
        bus.Send(messages::OnIncrementGold, engine::Payload(gold));
        // A pack of 100 diamonds at index 2, opened from a button stored as "Shop", gives the cart
        // type "ChipBank_100" and the label "Shop_ChipBank_2".
        cartType = "ChipBank_" + Number(gold, culture);
        label = ButtonWasTapp + "_ChipBank_" + std::to_string(index);
    }
    bus.Send(messages::OnGA_NormalReport, engine::Payload("Purchase_IAP:" + label));
    // The list is read by position: currency, amount, item type, item id, cart type, receipt,
    // signature. GrantDeal fills the same seven places, so a change of order has to be made in
    // both.
    bus.Send(messages::OnGA_BusinessEvent,
             engine::Payload(std::vector<std::string>{currency, amount, "Gold", itemId, cartType, product.receipt, signature}));
}

void IAP_Script::GrantDeal(const engine::Product& product) {
    engine::MessageBus& bus = GetBus();
    const engine::Culture& culture = GetEngine().GetDevice().culture();
    // The product id itself is the payload; no reward amount is looked up here.
    bus.Send(messages::OnSuccessBuyDeals, engine::Payload(product.definitionId));
    // The day is taken from the device clock at the moment of the grant, not of the payment. A
    // deal bought on Saturday that waits until Sunday is reported under Sunday.
    const std::string itemType = "WeekendDeal_" + std::string(LocalDate::Today(GetEngine().GetDevice().clock()).DayName());
    const std::string signature = ReadReceiptSignature(product.receipt);
    const std::string currency = product.metadata.isoCurrencyCode;
    const std::string amount = Number(product.metadata.localizedPrice, culture);
    engine::Log::Info("Currency " + currency);
    engine::Log::Info("Amount String " + amount);
    engine::Log::Info("Item Type String " + itemType);
    engine::Log::Info("Item Id String " + itemType);
    bus.Send(messages::OnGA_BusinessEvent,
             engine::Payload(std::vector<std::string>{currency, amount, itemType, itemType, "WeekendDeal", product.receipt, signature}));
}

// Logging is enough because nothing is granted before a delivery, so there is no reward to take
// back.
void IAP_Script::OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) {
    engine::Log::Warning("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                         "', PurchaseFailureReason: " + engine::PurchaseFailureReasonName(reason));
}

}  // namespace game
