#include "game/economy/generator_catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/net/table_reader.h"

namespace game {
namespace {

const engine::NumberRange kPositive = engine::NumberRange::Above(0.0);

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
    for (size_t i = 0; i < list.size(); ++i) {
        engine::TableReader g;
        TRY(list.Item(i, g));
        AuthoredGenerator a;
        TRY(g.Text("code", a.code));
        if (!codes.insert(a.code).second) return g.Fail("code", "must not repeat \"" + a.code + "\"");
        TRY(g.Text("name", a.displayName));
        TRY(g.Text("icon", a.icon));
        TRY(g.Whole("level", a.level));
        TRY(g.Flag("unlocked", a.unlocked));
        TRY(g.Number("baseProfit", a.baseProfit, kPositive));
        TRY(g.Number("growthRate", a.growthRate, kPositive));
        TRY(g.Number("basePrice", a.basePrice, kPositive));
        double cycleSeconds = 0.0;
        TRY(g.Number("cycleSeconds", cycleSeconds, kPositive));
        a.cycleSeconds = static_cast<float>(cycleSeconds);
        TRY(ReadColours(g, a.colors));
        catalogue.m_generators.push_back(std::move(a));
    }
    return catalogue;
}

engine::Result<GeneratorCatalogue> GeneratorCatalogue::Load(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return engine::Status::Fail(file.string() + ": cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace game
