#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bus/payload.h"

namespace engine {

class MessageBus;

// Removes its listener when destroyed or reset; movable, not copyable.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset();
    bool active() const;

private:
    friend class MessageBus;
    // A listener of one message type, or an observer of every send and delivery.
    enum class Kind { Listener, Observer };
    Subscription(std::weak_ptr<void> bus, Kind kind, std::string type, uint64_t id)
        : m_bus(std::move(bus)), m_kind(kind), m_type(std::move(type)), m_id(id) {}
    std::weak_ptr<void> m_bus;
    Kind m_kind = Kind::Listener;
    std::string m_type;  // a listener's message type
    uint64_t m_id = 0;
};

// String-typed messages with boxed payloads; delay 0 delivers before Send returns,
// any other delay queues the message for Tick.
class MessageBus {
public:
    using Handler = std::function<void(const Payload&)>;
    enum class Event { Sent, Delivered };
    using Observer = std::function<void(Event, std::string_view type, const Payload&, float delay, uint64_t frame)>;

    MessageBus();
    ~MessageBus();
    MessageBus(const MessageBus&) = delete;
    MessageBus& operator=(const MessageBus&) = delete;

    [[nodiscard]] Subscription Listen(std::string type, Handler handler);
    void Send(std::string_view type, Payload payload = {}, float delay = 0.0f);

    // Advances the bus's own clock and delivers every queued message now due, in due order.
    void Tick(float dt);
    // The engine sets the clock at the start of a frame and delivers later in the frame, so a
    // message queued during a frame is never delivered in that same frame.
    void AdvanceTo(double now) { m_now = now; }
    void DeliverDue();
    void SetFrame(uint64_t frame) { m_frame = frame; }

    size_t ListenerCount(std::string_view type) const;
    size_t QueuedCount() const { return m_queue.size(); }
    // Watches every send and delivery (test recorders, the script's watch command).
    [[nodiscard]] Subscription Observe(Observer observer);

private:
    friend class Subscription;
    struct Listener {
        uint64_t id;
        Handler handler;
        bool alive;
    };
    struct Channel {
        std::vector<Listener> listeners;
        int delivering = 0;
        bool needsCompaction = false;
    };
    struct Queued {
        double due;
        uint64_t sequence;
        std::string type;
        Payload payload;
        float delay;
    };
    struct TransparentHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void Deliver(std::string_view type, const Payload& payload);
    void Remove(const std::string& type, uint64_t id);
    void RemoveObserver(uint64_t id);
    void Notify(Event event, std::string_view type, const Payload& payload, float delay);

    std::shared_ptr<MessageBus*> m_self;
    std::unordered_map<std::string, Channel, TransparentHash, std::equal_to<>> m_channels;
    std::vector<Queued> m_queue;  // kept as a min-heap on (due, sequence)
    std::vector<std::pair<uint64_t, Observer>> m_observers;
    double m_now = 0.0;
    uint64_t m_nextId = 1;
    uint64_t m_sequence = 0;
    uint64_t m_frame = 0;
};

}  // namespace engine
