#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace scenes {

// The stats screen's rows and the wealth titles, from data/texts/stats.json.
struct StatsTexts {
    struct Row {
        std::string label;
        std::string key;   // base of the save entry: key + "_" + world
        std::string kind;  // "money", "double" or "number"
    };
    std::vector<Row> rows;
    std::vector<std::string> wealthTitles;  // exactly 101

    // Checks every field; the failure names the file and the field.
    static engine::Result<StatsTexts> Parse(std::string_view text, const std::string& source);
    static engine::Result<StatsTexts> Read(const std::filesystem::path& file);
};

// The built-in rows and titles, for a world whose stats texts cannot be read.
StatsTexts DefaultStatsTexts();

}  // namespace scenes
