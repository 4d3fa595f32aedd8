#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

// The event pack of an event scene: one store product (100 million cash and 15 diamonds) sold
// from an offer popup and a pack button. The bought state belongs to the event key, so a later
// occurrence of the same event starts with its pack bought. Packs the store completed while no
// event scene was loaded (counted by EventPackKeeper) are granted when the next one starts.
class EventIAPScript : public engine::Component {
public:
    struct OfferCopy {
        engine::Handle<engine::SceneObject> panel;
        engine::Handle<engine::Text> text;  // the offer and its price
    };

    std::vector<OfferCopy> IAPEvent;
    std::vector<engine::Handle<engine::SceneObject>> btnIAp;
    // The pack's index in the store's consumable table.
    int32_t numPurchaseEvent = 10;
    bool IsPurchasePlovanda = false;

    static constexpr double kPackCash = 100000000.0;
    static constexpr double kPackDiamonds = 15.0;

    void OnPurchase();
    void OnCloseEventIap();
    void OnOpenIAPEvent();
    void OnShowIApBtn();
    void OnHideIapBtn();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    // The current event's key ("Japan_Event"), as the event clock shows it.
    std::string EventKey() const;
    bool ThirdCardOwned() const;
    void OnDonePurchaseEventIAP();
    void GrantPendingPacks();
    engine::Routine ShowButtonOnceOwned();
};

}  // namespace game
