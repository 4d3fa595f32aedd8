#include "game/progression/upgrade_tables.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "game/common/scene_names.h"

namespace game {
namespace {

using Json = nlohmann::json;

struct Named {
    const char* name;
    CatalogueTable UpgradeTables::*table;
};
constexpr Named kTables[] = {
    {"cashupgradeEarth", &UpgradeTables::cashupgradeEarth},
    {"cashupgradeMoon", &UpgradeTables::cashupgradeMoon},
    {"cashupgradeMars", &UpgradeTables::cashupgradeMars},
    {"cashupgradeJapan", &UpgradeTables::cashupgradeJapan},
    {"cashupgradeChinaTown", &UpgradeTables::cashupgradeChinaTown},
};

engine::Status ReadTable(const Json& list, const std::string& file, const std::string& name, CatalogueTable& out) {
    auto fail = [&](const std::string& field, const std::string& problem) {
        return engine::Status::Fail(file + ": field \"" + field + "\" " + problem);
    };
    if (!list.is_array() || list.empty()) return fail(name, "must be a list of rows that is not empty");
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string field = name + "[" + std::to_string(i) + "]";
        const Json& row = list[i];
        if (!row.is_array() || row.size() != 3) return fail(field, "must be a row [price, target code, amount]");
        double values[3] = {};
        for (size_t c = 0; c < 3; ++c) {
            const std::string cell = field + "[" + std::to_string(c) + "]";
            if (!row[c].is_number()) return fail(cell, "must be a number");
            values[c] = row[c].get<double>();
            if (!std::isfinite(values[c])) return fail(cell, "must be a finite number");
        }
        if (values[0] <= 0.0) return fail(field + "[0]", "must be a price above 0");
        out.push_back({values[0], values[1], values[2]});
    }
    return engine::Status::Ok();
}

}  // namespace

const CatalogueTable* UpgradeTables::ForScene(std::string_view scene) const {
    const CatalogueTable* table = nullptr;
    if (scene == scene_names::MainScene) {
        table = &cashupgradeEarth;
    } else if (scene == scene_names::LasVegas) {
        table = &cashupgradeMoon;
    } else if (scene == scene_names::Chicago) {
        table = &cashupgradeMars;
    } else if (scene == scene_names::JapanEvent || scene == scene_names::RussiaEvent) {
        table = &cashupgradeJapan;
    } else if (scene == scene_names::ChinatownEvent) {
        table = &cashupgradeChinaTown;
    }
    return table && !table->empty() ? table : nullptr;
}

engine::Result<UpgradeTables> UpgradeTables::Parse(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return engine::Status::Fail(file + ": not valid JSON");
    if (!root.is_object()) return engine::Status::Fail(file + ": must hold one JSON object");
    UpgradeTables tables;
    for (const Named& named : kTables) {
        const auto it = root.find(named.name);
        if (it == root.end()) return engine::Status::Fail(file + ": field \"" + named.name + "\" is missing");
        if (auto s = ReadTable(*it, file, named.name, tables.*named.table); !s) return s;
    }
    return tables;
}

}  // namespace game
