/*
 * Catches a purchase-done message that no running EventIAPScript can pay and adds one to a saved
 * counter. EventIAPScript::GrantPendingPacks later reads that counter, deletes it and pays that
 * many packs.
 */
#include "game/worlds/event_pack_keeper.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/worlds/event_iap_script.h"

namespace game {

void EventPackKeeper::OnEnable() { Listen(messages::OnDonePurchaseEventIAP, &EventPackKeeper::OnDonePurchaseEventIAP); }

void EventPackKeeper::OnDonePurchaseEventIAP() {
    engine::SceneObject* object = FindObject(object_paths::EventIAP);
    const auto* pack = object ? object->GetComponent<EventIAPScript>() : nullptr;
    // An enabled pack script handles the same message itself, so counting here as well would pay
    // the pack twice.
    if (pack && pack->isActiveAndEnabled()) return;
    engine::SaveStore& store = GetStore();
    const int32_t pending = store.Load(save_keys::EventPackPending, int32_t{0}) + 1;
    store.Save(save_keys::EventPackPending, pending);
    engine::Log::Info("event pack kept for the next event: " + std::to_string(pending) + " waiting");
}

}  // namespace game
