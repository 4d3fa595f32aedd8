#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listeners of a UI control. Invoke runs the listeners present when it starts; one removed
// meanwhile is skipped, one added meanwhile waits for the next invocation.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = m_nextId++;
        m_listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) {
        const auto snapshot = m_listeners;
        for (const auto& [id, listener] : snapshot) {
            const bool present = std::any_of(m_listeners.begin(), m_listeners.end(), [id = id](const auto& e) { return e.first == id; });
            if (present && listener) listener(args...);
        }
    }

private:
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextId = 1;
};

}  // namespace engine
