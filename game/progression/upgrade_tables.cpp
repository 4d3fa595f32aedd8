/*
 * Turns the text of an upgrade catalogue into five tables of rows and picks the one that belongs
 * to a scene. Parse walks a fixed list of table names and fills each table through ReadTable; the
 * first failure ends the parse, so a caller gets either the full set or an error. ForScene
 * compares the scene's name and points into the parsed object, so its result must not be used
 * after that object is gone.
 */
#include "game/progression/upgrade_tables.h"

#include <string>

#include "engine/net/table_reader.h"
#include "game/common/scene_names.h"

namespace game {
namespace {

// Pairs a table's key in the file with the member it fills, so Parse needs no branch per table.
struct Named {
    const char* name;
    CatalogueTable UpgradeTables::*table;
};
constexpr Named kTables[] = {
    {"cashupgradeEarth", &UpgradeTables::cashupgradeEarth},         {"cashupgradeMoon", &UpgradeTables::cashupgradeMoon},
    {"cashupgradeMars", &UpgradeTables::cashupgradeMars},           {"cashupgradeJapan", &UpgradeTables::cashupgradeJapan},
    {"cashupgradeChinaTown", &UpgradeTables::cashupgradeChinaTown},
};

// Appends to out, so it expects an empty table. A failure midway leaves the rows read so far,
// which Parse drops with the whole object.
engine::Status ReadTable(const engine::TableReader& root, const char* name, CatalogueTable& out) {
    engine::TableReader rows;
    TRY(root.List(name, rows, engine::ListSize::AtLeast(1)));
    out.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::TableReader row;
        TRY(rows.ListAt(i, row));
        // A longer row is refused as well as a shorter one: a fourth number is an error, not
        // ignored.
        if (row.size() != 3) return row.Fail("must be a row [price, target code, amount]");
        CatalogueRow r;
        TRY(row.NumberAt(0, r.price, engine::NumberRange::Above(0)));
        TRY(row.NumberAt(1, r.targetCode));
        TRY(row.NumberAt(2, r.amount));
        out.push_back(r);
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
    auto root = engine::TableReader::Parse(text, std::string(fileName));
    TRY(root);
    UpgradeTables tables;
    for (const Named& named : kTables) TRY(ReadTable(root.value(), named.name, tables.*named.table));
    return tables;
}

}  // namespace game
