#include "scenes/world_data.h"

#include <algorithm>

#include "engine/net/table_reader.h"
#include "scenes/data_folder.h"

namespace scenes {
namespace {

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
        if (divideBy <= 0.0) return row.Fail("divideBy", "must be above 0");
        if (i > 0 && !(above > world.millionsNumbers.back())) return row.Fail("above", "must be larger than the row before");
        world.millionsNumbers.push_back(above);
        world.numberCounter.push_back(divideBy);
        world.moneyUnit.push_back(std::move(unit));
    }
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
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace scenes
