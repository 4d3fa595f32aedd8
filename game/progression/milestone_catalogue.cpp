/*
 * Turns the milestone JSON into a table of rows indexed by family and list, and picks the list a
 * tracker plays by. Parse walks each family and list, builds the field name with FieldName and
 * hands each row to ReadRow. The first problem ends the parse with a message naming the spot, so a
 * caller gets a complete catalogue or none. Select maps a scene to its family and a tracker index
 * to a list number, then reads through List.
 */
#include "game/progression/milestone_catalogue.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/common/scene_names.h"

namespace game {
namespace {

using Json = nlohmann::json;

// These spellings, mixed case included, are the start of the field names in the data file;
// changing one makes Parse report that family's lists as missing.
constexpr std::string_view FamilyPrefix(MilestoneFamily family) {
    switch (family) {
        case MilestoneFamily::Earth: return "earth";
        case MilestoneFamily::Moon: return "moon";
        case MilestoneFamily::Mars: return "mars";
        case MilestoneFamily::Event1: return "Event1";
        case MilestoneFamily::ChinaTown1: return "ChinaTown1";
    }
    return "earth";
}

// The enumerators' declaration order is the first index into m_lists, which kFamilies sizes, so a
// new family has to be added to both.
size_t IndexOf(MilestoneFamily family) { return static_cast<size_t>(family); }

engine::Status Fail(const std::string& source, const std::string& field, const std::string& problem) {
    return engine::Status::Fail(source + ": field \"" + field + "\" " + problem);
}

// Checks shape, then each cell, then the level, and writes `out` only when all pass. A level of
// 25.0 is accepted and 25.5 refused. A text in the second cell of Moon's third list, first row, is
// reported as field "moonUnlocks_3[0][1]" (code) must be a number.
engine::Status ReadRow(const Json& row, const std::string& source, const std::string& field, MilestoneRow& out) {
    if (!row.is_array() || row.size() != 3) return Fail(source, field, "must be a row [level, code, value]");
    static constexpr const char* kColumns[] = {"level", "code", "value"};
    double cells[3] = {};
    for (size_t c = 0; c < 3; ++c) {
        const std::string cell = field + "[" + std::to_string(c) + "]";
        if (!row[c].is_number()) return Fail(source, cell, std::string("(") + kColumns[c] + ") must be a number");
        cells[c] = row[c].get<double>();
        if (!std::isfinite(cells[c])) return Fail(source, cell, std::string("(") + kColumns[c] + ") must be finite");
    }
    // Trackers compare levels as 32-bit integers.
    if (cells[0] < 0.0 || cells[0] != std::floor(cells[0]) || cells[0] > static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return Fail(source, field + "[0]", "(level) must be a whole number from 0 to 2147483647");
    }
    out = MilestoneRow{cells[0], cells[1], cells[2]};
    return engine::Status::Ok();
}

}  // namespace

std::string MilestoneCatalogue::FieldName(MilestoneFamily family, int list) {
    return std::string(FamilyPrefix(family)) + "Unlocks_" + std::to_string(list);
}

std::optional<MilestoneFamily> MilestoneCatalogue::FamilyOf(std::string_view sceneName) {
    namespace names = scene_names;
    if (sceneName == names::MainScene) return MilestoneFamily::Earth;
    if (sceneName == names::LasVegas) return MilestoneFamily::Moon;
    if (sceneName == names::Chicago) return MilestoneFamily::Mars;
    // Both scenes play the same lists, so an edit to the Event1 fields changes the two events
    // together.
    if (sceneName == names::JapanEvent || sceneName == names::RussiaEvent) return MilestoneFamily::Event1;
    if (sceneName == names::ChinatownEvent) return MilestoneFamily::ChinaTown1;
    return std::nullopt;
}

engine::Result<MilestoneCatalogue> MilestoneCatalogue::Parse(std::string_view jsonText, const std::string& source) {
    // With exceptions off, malformed text comes back as a discarded value, which the next line
    // turns into a failed status.
    const Json root = Json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return engine::Status::Fail(source + ": not valid JSON");
    if (!root.is_object()) return engine::Status::Fail(source + ": must hold one JSON object");
    MilestoneCatalogue catalogue;
    for (MilestoneFamily family : kFamilies) {
        for (int list = 1; list <= kLists; ++list) {
            const std::string field = FieldName(family, list);
            const auto it = root.find(field);
            if (it == root.end()) return Fail(source, field, "is missing");
            if (!it->is_array() || it->empty()) return Fail(source, field, "must be a list of at least one row");
            auto& rows = catalogue.m_lists[IndexOf(family)][static_cast<size_t>(list - 1)];
            // Sized first so that ReadRow can fill each row in place, which keeps the table order.
            rows.resize(it->size());
            for (size_t i = 0; i < it->size(); ++i) {
                if (auto s = ReadRow((*it)[i], source, field + "[" + std::to_string(i) + "]", rows[i]); !s) return s;
            }
        }
    }
    return catalogue;
}

// An out-of-range number falls back to list 1 rather than to the nearest list: 12 gives list 1,
// not 11.
const std::vector<MilestoneRow>& MilestoneCatalogue::List(MilestoneFamily family, int list) const {
    const int clamped = list < 1 || list > kLists ? 1 : list;
    return m_lists[IndexOf(family)][static_cast<size_t>(clamped - 1)];
}

const std::vector<MilestoneRow>& MilestoneCatalogue::Select(std::string_view sceneName, int32_t numGenerator) const {
    const std::optional<MilestoneFamily> family = FamilyOf(sceneName);
    if (numGenerator < 0 || numGenerator > 10 || !family) return List(MilestoneFamily::Earth, 1);
    // Trackers count from 0 and lists from 1: generator 0 reads list 1, and index 10 reads list
    // 11.
    return List(*family, numGenerator + 1);
}

}  // namespace game
