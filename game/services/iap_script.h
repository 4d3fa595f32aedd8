#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/device/culture.h"
#include "engine/platform/store.h"

namespace engine {
class Platform;
}

namespace game {

// The game's door to the store, on the persistent "GameTimer": registers the consumables and
// the weekend deals, turns a request (a consumable index or a deal id) into a purchase and,
// when the store delivers one, grants it over the bus and reports it. What a purchase grants
// follows from where its product id stands in the tables, not from the last request, so a
// purchase delivered again after a restart, or late, gets its own grant. A grant with nobody to
// receive it yet (no world loaded, the deal's data not there) waits, pending in the store, and
// is paid once its receiver is there.
class IAP_Script : public engine::Component, public engine::UpdatesEachFrame {
public:
    // The consumable table (0 to 5 and 11 onward diamond packs, 6 the special offer, 7 to 9
    // the starter pack, 10 the event pack): product ids and the diamonds each grants.
    std::vector<std::string> kProductIDConsumable;
    std::vector<double> numGoldReward;
    std::vector<std::string> WeekendDealIDs;

    int32_t numIdConsumable = 0;
    int32_t numDealIdConsumable = 0;
    // Price texts ("USD 0.99") by index; empty until LoadMoneyCurrency.
    std::vector<std::string> StringtempCurrency;
    std::vector<std::string> WeekendDealCurrency;
    std::string ButtonWasTapp;
    bool LoadMoneyCurrency = false;
    // Memory only: an event pack was bought in this run.
    bool isAlreadyPurchaseEvent = false;

    // Whether the weekend deal can take a grant now; unset, whether "WeekendDealsHandler" has
    // the deal's data. Until then deal purchases wait.
    std::function<bool()> dealGrantReady;

    void BuyConsumable(int32_t num);
    void BuyProductID(const std::string& productId);
    // Both store handles are set: the store of this engine has initialised.
    bool IsInitialized() const;
    void InitializePurchasing();

    void OnBuyChips(int32_t index) { BuyConsumable(index); }
    void OnBuyWeekendDeal(const std::string& productId);
    void OnSetWhereIsButton(const std::string& where) { ButtonWasTapp = where; }

    // The store's answers.
    void OnInitialized(engine::IStoreController& controller, engine::IExtensionProvider& extensions);
    void OnInitializeFailed(engine::InitializationFailureReason reason);
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& product);
    void OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason);

    // Purchases delivered and waiting for their receiver.
    size_t waitingCount() const { return m_waiting.size(); }

    // "<ISO code> <price in the device's culture>", as the screens show prices.
    static std::string PriceText(const engine::Product& product, const engine::Culture& culture);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    enum class Kind { Consumable, Deal, Unknown };
    struct Match {
        Kind kind = Kind::Unknown;
        int index = -1;
    };
    Match Resolve(const std::string& productId) const;
    bool ReceiverReady(const Match& match) const;
    void Grant(const Match& match, const engine::Product& product);
    void GrantConsumable(int index, const engine::Product& product);
    void GrantDeal(const engine::Product& product);
    engine::Platform* Services() const;
    engine::Store* StoreService() const;

    std::vector<engine::Product> m_waiting;
};

}  // namespace game
