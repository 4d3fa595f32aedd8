#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace scenes {

// A world's authored values, from data/worlds/<world>.json. worldName is the world's scene
// name, which every per-world save key ends with.
// The rolling coin and the flying bird of a world: the cards whose levels open them (by index in
// the card list), and each one's waits, countdowns and run time in seconds.
struct BonusData {
    std::vector<int32_t> generators;
    std::vector<double> coinPayouts;
    std::vector<float> coinWaits;
    std::vector<float> coinCountdowns;
    float coinRoll = 6.0f;
    std::vector<float> birdWaits;
    std::vector<float> birdCountdowns;
    float birdFlight = 8.0f;
};

// The old business screen of a world: "Resort" (0) and "OldSchool" (1), each with the title its
// card shows, its cash price, its opening seconds and whether its countdown runs from the start.
struct OldBusiness {
    std::string title;
    double price = 0.0;
    float seconds = 0.0f;
    bool running = false;
};
struct OldBusinessData {
    static constexpr const char* kNames[2] = {"Resort", "OldSchool"};
    std::array<OldBusiness, 2> businesses;
};

// The old exploration screen of a world: the rare mission's length, the boost's cooldown, and per
// kind (0 rare, 1 common) its card title, fixed rewards and a label per reward item.
struct OldExplorationKind {
    std::string title;
    double diamonds = 0.0;
    double timeWarpDays = 0.0;
    double multiplier = 0.0;
    float multiplierSeconds = 0.0f;
    std::vector<std::string> labels;
};
struct OldExplorationData {
    static constexpr const char* kNames[2] = {"rare", "common"};
    static constexpr size_t kRewardItems = 3;
    float rareSeconds = 0.0f;
    float timeBoost = 3600.0f;
    std::string intro;
    std::array<OldExplorationKind, 2> kinds;
};

struct WorldData {
    std::string worldName;
    double startingCash = 0.0;
    double startingDiamonds = 0.0;
    double startingSeasonEarnings = 0.0;
    double startingLifeTimeEarnings = 0.0;
    bool eventRoom = false;
    // The wallet's scene tables, row by row: a value above `above` is written divided by
    // `divideBy` with `unit`. At least 100 rows, `above` ascending.
    std::vector<double> millionsNumbers;
    std::vector<double> numberCounter;
    std::vector<std::string> moneyUnit;
    // Absent in a world that has no bonuses.
    std::optional<BonusData> bonuses;
    // Only in the world that still carries the old business screen.
    std::optional<OldBusinessData> oldBusinesses;
    // Only in the world whose exploration is the old screen.
    std::optional<OldExplorationData> oldExploration;

    static constexpr size_t kMinimumUnitRows = 100;

    // Reads and checks one file; the failure names the file and the field.
    static engine::Result<WorldData> Read(const std::filesystem::path& file);
    // The same for a text already read; `source` names it in messages.
    static engine::Result<WorldData> Parse(std::string_view text, const std::string& source);
    // The world files of a folder (*.json), sorted by name.
    static std::vector<std::filesystem::path> Files(const std::filesystem::path& folder);
};

}  // namespace scenes
