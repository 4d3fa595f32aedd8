#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Generation-checked slots: a handle resolves to null once its target is gone.
class HandleRegistry {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;  // 0 never names a live target
        bool operator==(const Id&) const = default;
    };

    static Id Register(void* target);
    static void Release(Id id);
    // Inline: the frame loop resolves every component's handle a few times a frame.
    static void* Resolve(Id id) {
        if (id.generation == 0 || id.index >= s_slots.size()) return nullptr;
        const Slot& slot = s_slots[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    static inline std::vector<Slot> s_slots;
    static inline std::vector<uint32_t> s_free;
};

template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(HandleRegistry::Id id) : m_id(id) {}

    T* Get() const { return static_cast<T*>(HandleRegistry::Resolve(m_id)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle&) const = default;
    HandleRegistry::Id id() const { return m_id; }

private:
    HandleRegistry::Id m_id;
};

}  // namespace engine
