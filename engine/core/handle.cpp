#include "engine/core/handle.h"

namespace engine {

std::vector<HandleRegistry::Slot>& HandleRegistry::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& HandleRegistry::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

HandleRegistry::Id HandleRegistry::Register(void* target) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].target = target;
    return {index, slots[index].generation};
}

void HandleRegistry::Release(Id id) {
    auto& slots = Slots();
    if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].target = nullptr;
    // Generation 0 is reserved for "no target", so skip it on wrap.
    if (++slots[id.index].generation == 0) slots[id.index].generation = 1;
    FreeList().push_back(id.index);
}

void* HandleRegistry::Resolve(Id id) {
    const auto& slots = Slots();
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
}

}  // namespace engine
