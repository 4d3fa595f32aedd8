/*
 * Turns a world's generator table from JSON text into a GeneratorCatalogue, giving up at the first
 * field that fails. Load reads the file's bytes and passes them to Parse with the path as the name
 * for error messages. Parse fills one AuthoredGenerator per list item and appends it only once its
 * fields have passed, so a caller gets a whole catalogue or a failure, not a partial one.
 */
#include "game/economy/generator_catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/net/table_reader.h"

namespace game {
namespace {

const engine::NumberRange kPositive = engine::NumberRange::Above(0.0);
// What a card can hold and still pay: a cycle the float timer can count down and show, amounts
// well clear of overflow once multiplied.
constexpr double kShortestCycle = 0.01;
// Comes to 2592000, the figure spelled out in ReadCycle's messages, so change them together.
constexpr double kLongestCycle = 30.0 * 24.0 * 3600.0;
constexpr double kLargestAmount = 1e300;

engine::Status ReadAmount(const engine::TableReader& row, std::string_view key, double& out) {
    TRY(row.Number(key, out, kPositive));
    // Written as a negated less-than so that NaN fails too; 1e300 itself is refused.
    if (!(out < kLargestAmount)) return row.Fail(key, "must be below 1e300");
    return engine::Status::Ok();
}

// The cycle is checked as the float the card's timer holds, and narrowed only once it fits.
engine::Status ReadCycle(const engine::TableReader& row, float& out) {
    double seconds = 0.0;
    TRY(row.Number("cycleSeconds", seconds, kPositive));
    // Must precede the cast, since converting a double beyond float's range is undefined.
    if (seconds > kLongestCycle) return row.Fail("cycleSeconds", "must be 0.01 to 2592000 seconds (30 days)");
    out = static_cast<float>(seconds);
    // The limits are narrowed as well: 0.01 as a float is slightly below 0.01 as a double, so
    // comparing with the double would refuse an authored 0.01.
    if (out < static_cast<float>(kShortestCycle) || out > static_cast<float>(kLongestCycle)) {
        return row.Fail("cycleSeconds", "must be 0.01 to 2592000 seconds (30 days)");
    }
    return engine::Status::Ok();
}

engine::Status ReadColours(const engine::TableReader& row, AuthoredGenerator::Colors& out) {
    engine::TableReader colors;
    TRY(row.Object("colors", colors));
    TRY(colors.Colour("available", out.available));
    TRY(colors.Colour("idle", out.idle));
    TRY(colors.Colour("running", out.running));
    TRY(colors.Colour("ready", out.ready));
    TRY(colors.Colour("disabled", out.disabled));
    return engine::Status::Ok();
}

}  // namespace

engine::Result<GeneratorCatalogue> GeneratorCatalogue::Parse(std::string_view jsonText, std::string_view fileName) {
    const auto root = engine::TableReader::Parse(jsonText, std::string(fileName));
    TRY(root);
    GeneratorCatalogue catalogue;
    TRY(root->Text("world", catalogue.m_world));
    engine::TableReader list;
    TRY(root->List("generators", list, engine::ListSize::Between(1, 10)));

    std::set<std::string> codes;
    std::set<std::string> objects;
    for (size_t i = 0; i < list.size(); ++i) {
        engine::TableReader g;
        TRY(list.Item(i, g));
        AuthoredGenerator a;
        TRY(g.Text("code", a.code));
        if (!codes.insert(a.code).second) return g.Fail("code", "must not repeat \"" + a.code + "\"");
        a.object = a.code;
        if (g.Has("object")) {
            TRY(g.Text("object", a.object));
            if (a.object.find('/') != std::string::npos) return g.Fail("object", "must be a name without \"/\"");
        }
        // Compares resolved names: if card A sets object "B", a later card with code "B" and no
        // object of its own fails here.
        if (!objects.insert(a.object).second) return g.Fail("object", "must not repeat \"" + a.object + "\"");
        TRY(g.Text("name", a.displayName));
        TRY(g.Text("icon", a.icon));
        TRY(g.Whole("level", a.level));
        TRY(g.Flag("unlocked", a.unlocked));
        TRY(ReadAmount(g, "baseProfit", a.baseProfit));
        TRY(g.Number("growthRate", a.growthRate, kPositive));
        TRY(ReadAmount(g, "basePrice", a.basePrice));
        TRY(ReadCycle(g, a.cycleSeconds));
        TRY(ReadColours(g, a.colors));
        catalogue.m_generators.push_back(std::move(a));
    }
    return catalogue;
}

engine::Result<GeneratorCatalogue> GeneratorCatalogue::Load(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return engine::Status::Fail(file.string() + ": cannot be read");
    std::ostringstream text;
    // An empty file sets the fail bit on text, but str() still yields an empty string for Parse to
    // judge.
    text << stream.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace game
