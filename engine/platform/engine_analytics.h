#pragma once
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine {

// The engine's own analytics: one JSON line per event, appended to a file in the data folder.
// Nothing leaves the machine.
class EngineAnalytics {
public:
    static constexpr const char* kFileName = "engine_analytics.jsonl";

    void SetDataFolder(const std::filesystem::path& folder) { m_folder = folder; }
    // {"event":"transaction","productId":..,"price":..,"currency":..,"time":"2026-01-05T10:00:00Z"}
    Status Transaction(const std::string& productId, double price, const std::string& currency);

private:
    std::filesystem::path m_folder;
};

}  // namespace engine
