#include "scenes/world_data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scenes/data_folder.h"

namespace scenes {
namespace {

using Json = nlohmann::json;

class Checker {
public:
    explicit Checker(const std::string& source) : m_source(source) {}

    engine::Status Fail(const std::string& field, const std::string& problem) const {
        return engine::Status::Fail(m_source + ": field \"" + field + "\" " + problem);
    }

    engine::Status Number(const Json& object, const std::string& key, const std::string& field, double& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return Fail(field, "is missing");
        if (!it->is_number()) return Fail(field, "must be a number");
        out = it->get<double>();
        if (!std::isfinite(out)) return Fail(field, "must be a finite number");
        return engine::Status::Ok();
    }

    engine::Status Text(const Json& object, const std::string& key, const std::string& field, std::string& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return Fail(field, "is missing");
        if (!it->is_string()) return Fail(field, "must be a text");
        out = it->get<std::string>();
        if (out.empty()) return Fail(field, "must not be empty");
        return engine::Status::Ok();
    }

    engine::Status Flag(const Json& object, const std::string& key, bool& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return Fail(key, "is missing");
        if (!it->is_boolean()) return Fail(key, "must be true or false");
        out = it->get<bool>();
        return engine::Status::Ok();
    }

private:
    const std::string& m_source;
};

engine::Status ReadUnitTable(const Json& root, const Checker& check, WorldData& world) {
    const auto it = root.find("unitTable");
    if (it == root.end()) return check.Fail("unitTable", "is missing");
    if (!it->is_array()) return check.Fail("unitTable", "must be a list of rows");
    if (it->size() < WorldData::kMinimumUnitRows) {
        return check.Fail("unitTable", "must have at least " + std::to_string(WorldData::kMinimumUnitRows) + " rows, has " +
                                           std::to_string(it->size()));
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& row = (*it)[i];
        const std::string field = "unitTable[" + std::to_string(i) + "]";
        if (!row.is_object()) return check.Fail(field, "must be an object with above, divideBy and unit");
        double above = 0.0;
        double divideBy = 0.0;
        std::string unit;
        if (auto s = check.Number(row, "above", field + ".above", above); !s) return s;
        if (auto s = check.Number(row, "divideBy", field + ".divideBy", divideBy); !s) return s;
        if (auto s = check.Text(row, "unit", field + ".unit", unit); !s) return s;
        if (divideBy <= 0.0) return check.Fail(field + ".divideBy", "must be above 0");
        if (i > 0 && !(above > world.millionsNumbers.back())) {
            return check.Fail(field + ".above", "must be larger than the row before");
        }
        world.millionsNumbers.push_back(above);
        world.numberCounter.push_back(divideBy);
        world.moneyUnit.push_back(std::move(unit));
    }
    return engine::Status::Ok();
}

}  // namespace

engine::Result<WorldData> WorldData::Parse(std::string_view text, const std::string& source) {
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return engine::Status::Fail(source + ": not valid JSON");
    if (!root.is_object()) return engine::Status::Fail(source + ": must hold one JSON object");
    const Checker check(source);
    WorldData world;
    if (auto s = check.Text(root, "worldName", "worldName", world.worldName); !s) return s;
    if (auto s = check.Number(root, "startingCash", "startingCash", world.startingCash); !s) return s;
    if (auto s = check.Number(root, "startingDiamonds", "startingDiamonds", world.startingDiamonds); !s) return s;
    if (auto s = check.Number(root, "startingSeasonEarnings", "startingSeasonEarnings", world.startingSeasonEarnings); !s) return s;
    if (auto s = check.Number(root, "startingLifeTimeEarnings", "startingLifeTimeEarnings", world.startingLifeTimeEarnings); !s) {
        return s;
    }
    if (auto s = check.Flag(root, "eventRoom", world.eventRoom); !s) return s;
    if (auto s = ReadUnitTable(root, check, world); !s) return s;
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
