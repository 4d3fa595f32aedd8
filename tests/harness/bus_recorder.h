#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bus/message_bus.h"

namespace harness {

// Records every send on a bus (type, payload, delay, frame) and every delivery.
class BusRecorder {
public:
    struct Record {
        std::string type;
        engine::Payload payload;
        float delay = 0;
        uint64_t frame = 0;
    };

    explicit BusRecorder(engine::MessageBus& bus);

    const std::vector<Record>& sent() const { return m_sent; }
    const std::vector<Record>& delivered() const { return m_delivered; }
    std::vector<Record> Sent(std::string_view type) const;
    size_t Count(std::string_view type) const;
    const Record* Last(std::string_view type) const;
    // The types sent, in order, keeping only those in `filter` (all when empty).
    std::vector<std::string> Types(const std::vector<std::string>& filter = {}) const;
    void Clear();

private:
    std::vector<Record> m_sent;
    std::vector<Record> m_delivered;
    engine::Subscription m_subscription;
};

}  // namespace harness
