/*
 * Reads a world's JSON into WorldData, checking it on the way, and lists the world files of a
 * folder. Parse takes the plain starting values, then runs four section readers in turn: the unit
 * table is required, the other three sections may be absent. Each optional section is filled in a
 * local struct and moved into the world only once complete. TRY leaves at the first failure, so
 * the order of reads decides which problem is reported when a file has several.
 */
#include "scenes/world_data.h"

#include <algorithm>

#include "engine/net/table_reader.h"
#include "scenes/data_folder.h"

namespace scenes {
namespace {

// Fills three parallel vectors: entry i of each comes from row i, so the three pushes belong
// together. They must be empty at the start, since the order check compares with the last stored
// value.
engine::Status ReadUnitTable(const engine::TableReader& root, WorldData& world) {
    engine::TableReader rows;
    TRY(root.List("unitTable", rows, engine::ListSize::AtLeast(WorldData::kMinimumUnitRows)));
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::TableReader row;
        TRY(rows.Item(i, row));
        double above = 0.0;
        double divideBy = 0.0;
        std::string unit;
        TRY(row.Number("above", above));
        TRY(row.Number("divideBy", divideBy));
        TRY(row.Text("unit", unit));
        // Amounts are divided by this value, so 0 would give no finite result and a negative one
        // would flip the sign.
        if (divideBy <= 0.0) return row.Fail("divideBy", "must be above 0");
        // Strictly ascending: after a row with 1000000, another 1000000 is refused. The i > 0 test
        // keeps back() off an empty vector, and the negated comparison would refuse NaN as well.
        if (i > 0 && !(above > world.millionsNumbers.back())) return row.Fail("above", "must be larger than the row before");
        world.millionsNumbers.push_back(above);
        world.numberCounter.push_back(divideBy);
        world.moneyUnit.push_back(std::move(unit));
    }
    return engine::Status::Ok();
}

// A list of numbers, not empty, each finite and at least `lowest` (or above it).
template <class T>
engine::Status ReadNumbers(const engine::TableReader& table, std::string_view key, engine::NumberRange range, std::vector<T>& out) {
    engine::TableReader list;
    TRY(table.List(key, list, engine::ListSize::AtLeast(1)));
    for (size_t i = 0; i < list.size(); ++i) {
        double value = 0.0;
        // The range is checked on the double, before the cast to T. Values ahead of a failing one
        // are already in `out`; the callers pass local data that is then thrown away.
        TRY(list.NumberAt(i, value, range));
        out.push_back(static_cast<T>(value));
    }
    return engine::Status::Ok();
}

// A missing key counts as success and leaves world.bonuses empty. Once the key exists, its card
// list, coin and bird are all required.
engine::Status ReadBonuses(const engine::TableReader& root, WorldData& world) {
    if (!root.Has("bonuses")) return engine::Status::Ok();
    engine::TableReader bonuses;
    TRY(root.Object("bonuses", bonuses));
    BonusData data;
    std::vector<double> cards;
    TRY(ReadNumbers(bonuses, "generators", engine::NumberRange::Between(0, 99), cards));
    for (double card : cards) {
        // The cast drops the fraction, so 3 survives the comparison, while 3.5 becomes 3 and
        // fails. The range of 0 to 99 checked above keeps the value within int32_t.
        if (card != static_cast<double>(static_cast<int32_t>(card))) return bonuses.Fail("generators", "must list whole card numbers");
        data.generators.push_back(static_cast<int32_t>(card));
    }
    engine::TableReader coin;
    engine::TableReader bird;
    TRY(bonuses.Object("coin", coin));
    TRY(bonuses.Object("bird", bird));
    double roll = 0.0;
    double flight = 0.0;
    // A payout may be 0, but waits, countdowns and run times must be above it.
    TRY(ReadNumbers(coin, "payouts", engine::NumberRange::AtLeast(0.0), data.coinPayouts));
    TRY(ReadNumbers(coin, "waits", engine::NumberRange::Above(0.0), data.coinWaits));
    TRY(ReadNumbers(coin, "countdowns", engine::NumberRange::Above(0.0), data.coinCountdowns));
    TRY(coin.Number("roll", roll, engine::NumberRange::Above(0.0)));
    TRY(ReadNumbers(bird, "waits", engine::NumberRange::Above(0.0), data.birdWaits));
    TRY(ReadNumbers(bird, "countdowns", engine::NumberRange::Above(0.0), data.birdCountdowns));
    TRY(bird.Number("flight", flight, engine::NumberRange::Above(0.0)));
    data.coinRoll = static_cast<float>(roll);
    data.birdFlight = static_cast<float>(flight);
    world.bonuses = std::move(data);
    return engine::Status::Ok();
}

engine::Status ReadOldBusinesses(const engine::TableReader& root, WorldData& world) {
    if (!root.Has("oldBusinesses")) return engine::Status::Ok();
    engine::TableReader table;
    TRY(root.Object("oldBusinesses", table));
    OldBusinessData data;
    for (size_t b = 0; b < data.businesses.size(); ++b) {
        engine::TableReader row;
        // Businesses are looked up by name, so their order in the file does not matter: Resort
        // lands in slot 0 and OldSchool in slot 1.
        TRY(table.Object(OldBusinessData::kNames[b], row));
        OldBusiness& business = data.businesses[b];
        double seconds = 0.0;
        TRY(row.Text("title", business.title));
        TRY(row.Number("price", business.price, engine::NumberRange::AtLeast(0.0)));
        TRY(row.Number("seconds", seconds, engine::NumberRange::Between(0.0, 1e9)));
        TRY(row.Flag("running", business.running));
        business.seconds = static_cast<float>(seconds);
    }
    world.oldBusinesses = std::move(data);
    return engine::Status::Ok();
}

engine::Status ReadOldExploration(const engine::TableReader& root, WorldData& world) {
    if (!root.Has("oldExploration")) return engine::Status::Ok();
    engine::TableReader table;
    TRY(root.Object("oldExploration", table));
    OldExplorationData data;
    double hours = 0.0;
    double boost = 0.0;
    TRY(table.Number("rareHours", hours, engine::NumberRange::Between(0.0, 24.0 * 30.0)));
    TRY(table.Number("timeBoostSeconds", boost, engine::NumberRange::Between(0.0, 24.0 * 3600.0)));
    TRY(table.Text("intro", data.intro));
    // Authored in hours, kept in seconds: 36 hours become 129600. The limit of 720 hours is
    // 2592000 seconds, which a float still holds exactly. The boost is already in seconds.
    data.rareSeconds = static_cast<float>(hours * 3600.0);
    data.timeBoost = static_cast<float>(boost);
    for (size_t k = 0; k < data.kinds.size(); ++k) {
        engine::TableReader row;
        TRY(table.Object(OldExplorationData::kNames[k], row));
        OldExplorationKind& kind = data.kinds[k];
        double multiplierHours = 0.0;
        TRY(row.Text("title", kind.title));
        TRY(row.Number("diamonds", kind.diamonds, engine::NumberRange::Between(0.0, 1e6)));
        TRY(row.Number("timeWarpDays", kind.timeWarpDays, engine::NumberRange::Between(0.0, 365.0)));
        TRY(row.Number("multiplier", kind.multiplier, engine::NumberRange::Between(0.0, 1e6)));
        TRY(row.Number("multiplierHours", multiplierHours, engine::NumberRange::Between(0.0, 24.0 * 30.0)));
        kind.multiplierSeconds = static_cast<float>(multiplierHours * 3600.0);
        engine::TableReader labels;
        TRY(row.List("labels", labels, engine::ListSize::Exactly(OldExplorationData::kRewardItems)));
        for (size_t i = 0; i < labels.size(); ++i) {
            std::string label;
            TRY(labels.TextAt(i, label));
            kind.labels.push_back(std::move(label));
        }
    }
    world.oldExploration = std::move(data);
    return engine::Status::Ok();
}

}  // namespace

engine::Result<WorldData> WorldData::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    WorldData world;
    TRY(root->Text("worldName", world.worldName));
    TRY(root->Number("startingCash", world.startingCash));
    TRY(root->Number("startingDiamonds", world.startingDiamonds));
    TRY(root->Number("startingSeasonEarnings", world.startingSeasonEarnings));
    TRY(root->Number("startingLifeTimeEarnings", world.startingLifeTimeEarnings));
    TRY(root->Flag("eventRoom", world.eventRoom));
    TRY(ReadUnitTable(*root, world));
    TRY(ReadBonuses(*root, world));
    TRY(ReadOldBusinesses(*root, world));
    TRY(ReadOldExploration(*root, world));
    return world;
}

engine::Result<WorldData> WorldData::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

std::vector<std::filesystem::path> WorldData::Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an end iterator, so the result is
    // an empty list and not an exception. The extension match is case-sensitive: World.JSON is
    // skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the list the same for the same set of files.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace scenes
