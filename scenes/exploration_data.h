#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace scenes {

// data/explorations.json: the missions of every world (the mission is global to the install),
// their rewards, the boost's cooldown and the screen's own texts.
struct ExplorationData {
    static constexpr size_t kCommons = 3;
    // The reward's diamonds are drawn below these bounds, whatever the table says.
    static constexpr int32_t kRareDiamondBound = 20;
    static constexpr std::array<int32_t, kCommons> kCommonDiamondBounds{10, 10, 11};

    float rareSeconds = 0.0f;
    std::array<float, kCommons> commonSeconds{};
    float timeBoost = 3600.0f;

    double rareDiamonds = 0.0;
    double rareMultiplier = 0.0;
    int32_t rareTimeWarpDays = 0;
    float rareMultiplierSeconds = 0.0f;
    std::array<double, kCommons> commonDiamonds{};
    std::array<double, kCommons> commonMultiplier{};
    std::array<int32_t, kCommons> commonTimeWarpHours{};
    std::array<float, kCommons> commonMultiplierSeconds{};

    std::string intro;
    std::array<std::string, 3> tutorial;

    static engine::Result<ExplorationData> Parse(std::string_view text, const std::string& source);
    static engine::Result<ExplorationData> Read(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

}  // namespace scenes
