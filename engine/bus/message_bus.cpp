/*
 * Routes messages by type name to the handlers registered for that type, either at once or from a
 * time-ordered queue. Send delivers directly for a zero delay; otherwise the message waits in a
 * heap until DeliverDue finds its time reached on the bus clock. Both paths end in Deliver, which
 * tells the observers first and then runs the handlers. Handlers may send, subscribe or
 * unsubscribe while they run, so removal only marks a listener dead until its channel is idle.
 */
#include "engine/bus/message_bus.h"

#include <algorithm>

namespace engine {
namespace {

// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest message there. Equal due times fall back to send order: with both due at 2.0, sequence
// 3 leaves before sequence 5.
bool Later(const auto& a, const auto& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.sequence > b.sequence;
}
}  // namespace

Subscription::Subscription(Subscription&& other) noexcept
    : m_bus(std::move(other.m_bus)), m_kind(other.m_kind), m_type(std::move(other.m_type)), m_id(other.m_id) {
    // Id 0 means no subscription, so the emptied object's destructor does not remove the listener
    // that has just moved.
    other.m_id = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The listener held so far is removed first; overwriting its id would leave it registered
        // with no owner.
        Reset();
        m_bus = std::move(other.m_bus);
        m_kind = other.m_kind;
        m_type = std::move(other.m_type);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void Subscription::Reset() {
    if (m_id == 0) return;
    // The lock fails once the bus is destroyed, so a subscription may outlive its bus and then
    // only clears itself.
    if (auto bus = m_bus.lock()) {
        MessageBus* owner = *static_cast<MessageBus**>(bus.get());
        if (m_kind == Kind::Observer) {
            owner->RemoveObserver(m_id);
        } else {
            owner->Remove(m_type, m_id);
        }
    }
    m_id = 0;
    m_bus.reset();
}

bool Subscription::active() const { return m_id != 0 && !m_bus.expired(); }

// m_self holds the bus's own address and is the only lasting owner of it, so the weak pointers in
// subscriptions expire with the bus.
MessageBus::MessageBus() : m_self(std::make_shared<MessageBus*>(this)) {}
MessageBus::~MessageBus() = default;

Subscription MessageBus::Listen(std::string type, Handler handler) {
    // Listeners and observers share this counter, which starts at 1 and so leaves 0 free to mean
    // none.
    uint64_t id = m_nextId++;
    m_channels[type].listeners.push_back({id, std::move(handler), true});
    return Subscription(std::shared_ptr<void>(m_self, m_self.get()), Subscription::Kind::Listener, std::move(type), id);
}

Subscription MessageBus::Observe(Observer observer) {
    uint64_t id = m_nextId++;
    m_observers.emplace_back(id, std::move(observer));
    return Subscription(std::shared_ptr<void>(m_self, m_self.get()), Subscription::Kind::Observer, {}, id);
}

void MessageBus::RemoveObserver(uint64_t id) {
    std::erase_if(m_observers, [id](const auto& o) { return o.first == id; });
}

void MessageBus::Remove(const std::string& type, uint64_t id) {
    auto it = m_channels.find(type);
    if (it == m_channels.end()) return;
    Channel& channel = it->second;
    for (auto& listener : channel.listeners) {
        if (listener.id == id) listener.alive = false;
    }
    // Deliver walks this vector by index up to a fixed count; erasing now would shift entries
    // under it, so the erase is left to the outermost delivery.
    if (channel.delivering > 0) {
        channel.needsCompaction = true;
    } else {
        std::erase_if(channel.listeners, [](const Listener& l) { return !l.alive; });
    }
}

void MessageBus::Notify(Event event, std::string_view type, const Payload& payload, float delay) {
    if (m_observers.empty()) return;
    // Copy so an observer may subscribe or unsubscribe while being told.
    auto observers = m_observers;
    // An observer removed by an earlier one in this round is still called, since the loop runs
    // over the copy.
    for (auto& [id, observer] : observers) observer(event, type, payload, delay, m_frame);
}

void MessageBus::Send(std::string_view type, Payload payload, float delay) {
    Notify(Event::Sent, type, payload, delay);
    if (delay == 0.0f) {
        Deliver(type, payload);
        return;
    }
    // Due time is absolute: a delay of 0.5 sent at clock 10 is due at 10.5. A negative delay is
    // queued too, already due.
    m_queue.push_back({m_now + static_cast<double>(delay), m_sequence++, std::string(type), std::move(payload), delay});
    std::push_heap(m_queue.begin(), m_queue.end(), [](const Queued& a, const Queued& b) { return Later(a, b); });
}

void MessageBus::Deliver(std::string_view type, const Payload& payload) {
    Notify(Event::Delivered, type, payload, 0.0f);
    auto it = m_channels.find(type);
    if (it == m_channels.end()) return;
    // This reference survives handlers that add new types, because unordered_map does not move its
    // elements when it grows, and channels are not erased.
    Channel& channel = it->second;
    // Listeners added during this delivery sit past `count` and are not called for it.
    const size_t count = channel.listeners.size();
    ++channel.delivering;
    for (size_t i = 0; i < count; ++i) {
        // Re-index every time: a nested delivery may not reallocate (it only appends past count
        // into possibly new storage), so copy the handler before calling it.
        if (!channel.listeners[i].alive) continue;
        Handler handler = channel.listeners[i].handler;
        handler(payload);
    }
    // With nested sends of the same type the counter is above 1, so only the outermost delivery
    // compacts.
    if (--channel.delivering == 0 && channel.needsCompaction) {
        std::erase_if(channel.listeners, [](const Listener& l) { return !l.alive; });
        channel.needsCompaction = false;
    }
}

void MessageBus::Tick(float dt) {
    m_now += static_cast<double>(dt);
    DeliverDue();
}

void MessageBus::DeliverDue() {
    auto later = [](const Queued& a, const Queued& b) { return Later(a, b); };
    while (!m_queue.empty() && m_queue.front().due <= m_now) {
        std::pop_heap(m_queue.begin(), m_queue.end(), later);
        // Taken out of the queue before delivery, because a handler may send and reorder or
        // reallocate m_queue.
        Queued message = std::move(m_queue.back());
        m_queue.pop_back();
        Deliver(message.type, message.payload);
    }
}

size_t MessageBus::ListenerCount(std::string_view type) const {
    auto it = m_channels.find(type);
    if (it == m_channels.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.listeners.begin(), it->second.listeners.end(), [](const Listener& l) { return l.alive; }));
}

}  // namespace engine
