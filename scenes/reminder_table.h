#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace scenes {

// data/notifications.json: the reminders' messages and fixed delays, entry by entry.
struct ReminderTable {
    std::vector<std::string> messages;
    std::vector<float> delays;  // seconds; at least one per message, finite and not negative

    static engine::Result<ReminderTable> Parse(std::string_view text, const std::string& source);
    static engine::Result<ReminderTable> Read(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
    // The default file, or no reminders with the failure logged.
    static ReminderTable Load();
};

}  // namespace scenes
