/*
 * Sells one pack per event and pays it out. Start reads the bought flag saved under the event key,
 * pays the packs left waiting, and then a delayed routine decides whether the pack button appears.
 * The offer message opens the popup, OnPurchase asks the store to sell, and payment follows only
 * when the purchase-done message arrives. IsPurchasePlovanda ties the steps together: once it is
 * true the offer no longer opens, and closing the popup does not bring the button back.
 */
#include "game/worlds/event_iap_script.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/generator_script.h"
#include "game/services/iap_script.h"
#include "game/worlds/time_online_manager_event.h"

namespace game {
namespace {

constexpr const char* kOnPurchase = "OnPurchase";  // + event key
constexpr const char* kGiveReward = "GiveReward";  // after "OnPurchase" + event key
constexpr const char* kOfferText = "Get 100 million and 15 diamonds!\nFOR ONLY ";
constexpr const char* kFallbackPrice = "$2.99";
constexpr float kButtonDelay = 1.0f;

}  // namespace

std::string EventIAPScript::EventKey() const {
    const TimeOnlineManagerEvent* clock = TimeOnlineManagerEvent::Of(GetEngine());
    return clock ? clock->eventNameActive : std::string();
}

bool EventIAPScript::ThirdCardOwned() const {
    engine::SceneObject* card = FindObject(object_paths::ThirdGenerator);
    const auto* generator = card ? card->GetComponent<GeneratorScript>() : nullptr;
    return generator && generator->isActiveGen;
}

void EventIAPScript::Awake() { OnHideIapBtn(); }

void EventIAPScript::OnEnable() {
    Listen(messages::OnTriggerEventIAp, &EventIAPScript::OnOpenIAPEvent);
    Listen(messages::OnDonePurchaseEventIAP, &EventIAPScript::OnDonePurchaseEventIAP);
}

void EventIAPScript::Start() {
    // Not at awake: the arriving scene's copy of "GameTimer", without the running clock, is
    // removed only at the end of that frame.
    const std::string key = kOnPurchase + EventKey();
    IsPurchasePlovanda = GetStore().Exists(key) && GetStore().Load(key, false);
    // After every component's enable, so the wallet hears the grant.
    GrantPendingPacks();
    // Started last, so a pack granted just above already counts as bought and the routine keeps
    // the button hidden.
    StartRoutine(ShowButtonOnceOwned());
}

engine::Routine EventIAPScript::ShowButtonOnceOwned() {
    co_await engine::WaitSeconds(kButtonDelay);
    if (IsPurchasePlovanda) OnHideIapBtn();
    else if (ThirdCardOwned()) OnShowIApBtn();
}

void EventIAPScript::OnOpenIAPEvent() {
    if (IsPurchasePlovanda) return;
    engine::SceneObject* timer = FindObject(object_paths::GameTimer);
    const auto* store = timer ? timer->GetComponent<IAP_Script>() : nullptr;
    const size_t index = static_cast<size_t>(numPurchaseEvent);
    // The store's own price is used only once its prices are loaded and the index lies inside the
    // list; a negative index turns into a huge size_t and fails the same test. Otherwise the text
    // ends in the fallback, "FOR ONLY $2.99".
    const bool priced = store && store->LoadMoneyCurrency && index < store->StringtempCurrency.size();
    const std::string text = std::string(kOfferText) + (priced ? store->StringtempCurrency[index] : std::string(kFallbackPrice));
    for (const OfferCopy& copy : IAPEvent) {
        SetText(copy.text, text);
        SetActive(copy.panel, true);
    }
    OnHideIapBtn();
}

void EventIAPScript::OnPurchase() {
    engine::SceneObject* timer = FindObject(object_paths::GameTimer);
    if (auto* store = timer ? timer->GetComponent<IAP_Script>() : nullptr) store->BuyConsumable(numPurchaseEvent);
}

void EventIAPScript::OnCloseEventIap() {
    for (const OfferCopy& copy : IAPEvent) SetActive(copy.panel, false);
    if (!IsPurchasePlovanda) OnShowIApBtn();
}

void EventIAPScript::OnShowIApBtn() {
    for (const auto& button : btnIAp) SetActive(button, true);
}

void EventIAPScript::OnHideIapBtn() {
    for (const auto& button : btnIAp) SetActive(button, false);
}

// Pays on every call without looking at IsPurchasePlovanda, because each completed purchase is
// owed its own pack. For the key "Japan_Event" it sets "OnPurchaseJapan_Event", which Start reads
// back, and "OnPurchaseJapan_EventGiveReward".
void EventIAPScript::OnDonePurchaseEventIAP() {
    IsPurchasePlovanda = true;
    OnHideIapBtn();
    for (const OfferCopy& copy : IAPEvent) SetActive(copy.panel, false);
    GetBus().Send(messages::OnIncrementGold, engine::Payload(kPackDiamonds));
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(kPackCash));
    const std::string key = kOnPurchase + EventKey();
    GetStore().Save(key, true);
    GetStore().Save(key + kGiveReward, true);
}

void EventIAPScript::GrantPendingPacks() {
    engine::SaveStore& store = GetStore();
    const int32_t pending = store.Load(save_keys::EventPackPending, int32_t{0});
    if (pending <= 0) return;
    // Cleared first: the grants below and this write reach the disk in the same commit.
    store.DeleteKey(save_keys::EventPackPending);
    // Calls the handler directly instead of sending the message, so only this component reacts.
    // With 2 waiting, the player receives 200 million cash and 30 diamonds.
    for (int32_t i = 0; i < pending; ++i) OnDonePurchaseEventIAP();
}

}  // namespace game
