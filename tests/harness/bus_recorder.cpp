/*
 * Subscribes to a message bus and copies each event it reports into one of two lists, sends or
 * deliveries, in the order of arrival. The queries by type look only at the sends; deliveries are
 * read through the accessor alone.
 */
#include "harness/bus_recorder.h"

#include <algorithm>

namespace harness {

// The callback captures this, so the recorder has to stay at one address while the subscription
// lives.
BusRecorder::BusRecorder(engine::MessageBus& bus) {
    m_subscription = bus.Observe(
        [this](engine::MessageBus::Event event, std::string_view type, const engine::Payload& payload, float delay, uint64_t frame) {
            Record r{std::string(type), payload, delay, frame};
            if (event == engine::MessageBus::Event::Sent) m_sent.push_back(std::move(r));
            else m_delivered.push_back(std::move(r));
        });
}

std::vector<BusRecorder::Record> BusRecorder::Sent(std::string_view type) const {
    std::vector<Record> out;
    for (const auto& r : m_sent) {
        if (r.type == type) out.push_back(r);
    }
    return out;
}

size_t BusRecorder::Count(std::string_view type) const {
    return static_cast<size_t>(std::count_if(m_sent.begin(), m_sent.end(), [type](const Record& r) { return r.type == type; }));
}

// Searches from the back, so the newest send wins. The pointer aims into the vector of sends: a
// later send may reallocate it and Clear empties it, so use it at once.
const BusRecorder::Record* BusRecorder::Last(std::string_view type) const {
    for (auto it = m_sent.rbegin(); it != m_sent.rend(); ++it) {
        if (it->type == type) return &*it;
    }
    return nullptr;
}

std::vector<std::string> BusRecorder::Types(const std::vector<std::string>& filter) const {
    std::vector<std::string> out;
    for (const auto& r : m_sent) {
        if (filter.empty() || std::find(filter.begin(), filter.end(), r.type) != filter.end()) out.push_back(r.type);
    }
    return out;
}

void BusRecorder::Clear() {
    m_sent.clear();
    m_delivered.clear();
}

}  // namespace harness
