#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/device/clock.h"
#include "engine/platform/analytics.h"

namespace engine {

// Analytics kept on the machine: each event of either service is one JSON line in
// analytics.jsonl in the data folder, written once a frame and at quit. Past the size bound the
// file becomes analytics.1.jsonl (replacing the older one) and a new one starts, so the two
// files never hold much more than twice the bound. A failed write drops its lines and is
// logged once until a write succeeds again; the log never carries an event's parameters.
class LocalAnalytics final : public AnalyticsServices {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kRotatedName = "analytics.1.jsonl";
    using UtcNow = std::function<SystemTime()>;

    // An empty `now` takes the system clock.
    explicit LocalAnalytics(uintmax_t maxBytes, UtcNow now = {});
    ~LocalAnalytics() override;

    void SetDataFolder(const std::filesystem::path& folder) { m_folder = folder; }
    void Poll() override { Flush(); }
    void Flush() override;
    size_t pendingLines() const { return m_pending.size(); }

private:
    void Record(AnalyticsEvent event) override;
    Status Append();

    uintmax_t m_maxBytes;
    UtcNow m_now;
    std::filesystem::path m_folder;
    std::vector<std::string> m_pending;
    bool m_failing = false;
};

}  // namespace engine
