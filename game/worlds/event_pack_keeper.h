#pragma once

#include "engine/core/component.h"

namespace game {

// On the persistent "GameTimer": counts an event pack the store completed while no event scene
// listens for it (the purchase was held and released at home, or delivered again after a
// restart), so the pack is paid at the next event instead of lost.
class EventPackKeeper : public engine::Component {
protected:
    void OnEnable() override;

private:
    void OnDonePurchaseEventIAP();
};

}  // namespace game
