#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/ui/color.h"

namespace scenes {

// The spin wheel's prize table, data/wheel/wheel.json: one list of segments in wheel order, so
// the wheel's weights and the reward side's kinds, amounts and durations always agree in count.
struct WheelTable {
    static constexpr size_t kFewestSegments = 2;
    static constexpr size_t kMostSegments = 12;  // beyond this a slice is too thin to read

    struct Segment {
        std::string kind;  // "Multiplier", "Chips" or "TimeWarp"
        double amount = 0.0;
        float seconds = 0.0f;  // Multiplier only
        float weight = 0.0f;
        engine::Color colour;
    };

    float defaultAngle = 1800.0f;
    std::array<std::string, 3> icons;  // multipliers, diamonds, time warps
    std::vector<Segment> segments;

    static engine::Result<WheelTable> Parse(std::string_view text, const std::string& source);
    static engine::Result<WheelTable> Read(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

}  // namespace scenes
