/*
 * Hands out slot ids and retires them: a release bumps the slot's generation, so ids kept from
 * before stop resolving even once the slot is reused.
 */
#include "engine/core/handle.h"

namespace engine {

HandleRegistry::Id HandleRegistry::Register(void* target) {
    uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = static_cast<uint32_t>(s_slots.size());
        s_slots.push_back({});
    }
    s_slots[index].target = target;
    return {index, s_slots[index].generation};
}

void HandleRegistry::Release(Id id) {
    // Releasing an id twice fails the generation check, so a slot is not listed as free twice.
    if (id.index >= s_slots.size() || s_slots[id.index].generation != id.generation) return;
    s_slots[id.index].target = nullptr;
    // Generation 0 is reserved for "no target", so skip it on wrap.
    if (++s_slots[id.index].generation == 0) s_slots[id.index].generation = 1;
    s_free.push_back(id.index);
}

}  // namespace engine
