/*
 * Turns the explorations' JSON table into an ExplorationData, checking ranges on the way. Read
 * loads the file's text and passes it to Parse, which runs ReadMission for the rare mission and
 * for the three common ones and copies the results into the flat fields. TRY hands the first
 * failure back to the caller, so a caller gets a complete set or an error, not a half-filled one.
 */
#include "scenes/exploration_data.h"

#include "engine/net/table_reader.h"
#include "scenes/data_folder.h"

namespace scenes {
namespace {

constexpr double kHour = 3600.0;
constexpr int32_t kMostMultiplier = 100;
constexpr int32_t kMostWarpDays = 30;
constexpr int32_t kMostWarpHours = 72;
// A mission lasts at most a week; its multiplier whole hours within a day, since the reward
// screen writes the hours of the day.
constexpr double kMostMissionHours = 7.0 * 24.0;
constexpr int32_t kFewestMultiplierHours = 1;
constexpr int32_t kMostMultiplierHours = 23;

// Scratch for one mission; warp is in days for the rare one and in hours for the common ones, as
// the key passed to ReadMission says.
struct Mission {
    float seconds = 0.0f;
    double diamonds = 0.0;
    double multiplier = 0.0;
    int32_t warp = 0;
    float multiplierSeconds = 0.0f;
};

engine::Status ReadMission(const engine::TableReader& row, int32_t diamondBound, std::string_view warpKey, int32_t mostWarp, Mission& out) {
    double hours = 0.0;
    TRY(row.Number("hours", hours, engine::NumberRange{0.0, false, kMostMissionHours}));
    // Hours may be fractions: 0.5 gives 1800 seconds.
    out.seconds = static_cast<float>(hours * kHour);
    int32_t diamonds = 0;
    // The start of the draw must lie below its bound, or the draw would have no values left: with
    // a bound of 10 the largest accepted is 9.
    TRY(row.Whole("diamondsFrom", diamonds, 0, diamondBound - 1));
    out.diamonds = diamonds;
    int32_t multiplier = 0;
    TRY(row.Whole("multiplier", multiplier, 0, kMostMultiplier));
    out.multiplier = multiplier;
    TRY(row.Whole(warpKey, out.warp, 0, mostWarp));
    int32_t multiplierHours = 0;
    TRY(row.Whole("multiplierHours", multiplierHours, kFewestMultiplierHours, kMostMultiplierHours));
    out.multiplierSeconds = static_cast<float>(multiplierHours * kHour);
    return engine::Status::Ok();
}

}  // namespace

engine::Result<ExplorationData> ExplorationData::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    ExplorationData out;
    double boost = 0.0;
    TRY(root->Number("timeBoostSeconds", boost, engine::NumberRange::Above(0.0)));
    out.timeBoost = static_cast<float>(boost);

    engine::TableReader rare;
    TRY(root->Object("rare", rare));
    // Reused for the common rows too; a successful ReadMission sets all five fields, so nothing
    // carries over.
    Mission mission;
    TRY(ReadMission(rare, kRareDiamondBound, "timeWarpDays", kMostWarpDays, mission));
    out.rareSeconds = mission.seconds;
    out.rareDiamonds = mission.diamonds;
    out.rareMultiplier = mission.multiplier;
    out.rareTimeWarpDays = mission.warp;
    out.rareMultiplierSeconds = mission.multiplierSeconds;

    engine::TableReader commons;
    // An exact length lets the loop index the fixed arrays without further checks.
    TRY(root->List("commons", commons, engine::ListSize::Exactly(kCommons)));
    for (size_t k = 0; k < kCommons; ++k) {
        engine::TableReader row;
        TRY(commons.Item(k, row));
        // The bound goes by position: 10, 10, 11, so the third mission may start at 10.
        TRY(ReadMission(row, kCommonDiamondBounds[k], "timeWarpHours", kMostWarpHours, mission));
        out.commonSeconds[k] = mission.seconds;
        out.commonDiamonds[k] = mission.diamonds;
        out.commonMultiplier[k] = mission.multiplier;
        out.commonTimeWarpHours[k] = mission.warp;
        out.commonMultiplierSeconds[k] = mission.multiplierSeconds;
    }

    engine::TableReader texts;
    TRY(root->Object("texts", texts));
    TRY(texts.Text("intro", out.intro));
    engine::TableReader steps;
    TRY(texts.List("tutorial", steps, engine::ListSize::Exactly(out.tutorial.size())));
    for (size_t i = 0; i < out.tutorial.size(); ++i) TRY(steps.TextAt(i, out.tutorial[i]));
    return out;
}

engine::Result<ExplorationData> ExplorationData::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

std::filesystem::path ExplorationData::DefaultFile() { return DataFolder() / "explorations.json"; }

}  // namespace scenes
