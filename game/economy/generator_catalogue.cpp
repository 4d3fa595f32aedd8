#include "game/economy/generator_catalogue.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

// Collects the first fault with the path of the field it is in.
class Reader {
public:
    explicit Reader(std::string_view file) : m_file(file) {}

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    void Fail(const std::string& field, const std::string& what) {
        if (!failed()) m_error = m_file + ": " + field + ": " + what;
    }

    const Json* Field(const Json& object, const std::string& path, const char* name) {
        auto it = object.find(name);
        if (it == object.end()) {
            Fail(path + name, "missing");
            return nullptr;
        }
        return &*it;
    }
    std::string String(const Json& object, const std::string& path, const char* name) {
        const Json* v = Field(object, path, name);
        if (!v) return {};
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            Fail(path + name, "must be a text that is not empty");
            return {};
        }
        return v->get<std::string>();
    }
    double Number(const Json& object, const std::string& path, const char* name, double lowest, bool lowestAllowed) {
        const Json* v = Field(object, path, name);
        if (!v) return 0.0;
        if (!v->is_number()) {
            Fail(path + name, "must be a number");
            return 0.0;
        }
        const double d = v->get<double>();
        if (!std::isfinite(d) || d < lowest || (!lowestAllowed && d == lowest)) {
            std::ostringstream what;
            what << "must be a number " << (lowestAllowed ? "of at least " : "above ") << lowest;
            Fail(path + name, what.str());
            return 0.0;
        }
        return d;
    }
    int32_t Whole(const Json& object, const std::string& path, const char* name) {
        const Json* v = Field(object, path, name);
        if (!v) return 0;
        if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            Fail(path + name, "must be a whole number of at least 0");
            return 0;
        }
        return static_cast<int32_t>(v->get<int64_t>());
    }
    bool Flag(const Json& object, const std::string& path, const char* name) {
        const Json* v = Field(object, path, name);
        if (!v) return false;
        if (!v->is_boolean()) {
            Fail(path + name, "must be true or false");
            return false;
        }
        return v->get<bool>();
    }
    engine::Color Colour(const Json& object, const std::string& path, const char* name) {
        const std::string hex = String(object, path, name);
        if (failed()) return {};
        auto color = engine::Color::TryParseHex(hex);
        if (!color) {
            Fail(path + name, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return {};
        }
        return *color;
    }

private:
    std::string m_file;
    std::string m_error;
};

}  // namespace

engine::Result<GeneratorCatalogue> GeneratorCatalogue::Parse(std::string_view jsonText, std::string_view fileName) {
    Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) return engine::Status::Fail(std::string(fileName) + ": not valid JSON");
    Reader in(fileName);
    if (!root.is_object()) return engine::Status::Fail(std::string(fileName) + ": must hold one object");

    GeneratorCatalogue catalogue;
    catalogue.m_world = in.String(root, "", "world");
    const Json* list = in.Field(root, "", "generators");
    if (list && (!list->is_array() || list->empty() || list->size() > 10)) {
        in.Fail("generators", "must list 1 to 10 generators");
    }
    if (in.failed()) return engine::Status::Fail(in.error());

    std::set<std::string> codes;
    for (size_t i = 0; i < list->size() && !in.failed(); ++i) {
        const Json& g = (*list)[i];
        const std::string path = "generators[" + std::to_string(i) + "].";
        if (!g.is_object()) {
            in.Fail(path.substr(0, path.size() - 1), "must be an object");
            break;
        }
        AuthoredGenerator a;
        a.code = in.String(g, path, "code");
        if (!in.failed() && !codes.insert(a.code).second) in.Fail(path + "code", "\"" + a.code + "\" is listed twice");
        a.displayName = in.String(g, path, "name");
        a.icon = in.String(g, path, "icon");
        a.level = in.Whole(g, path, "level");
        a.unlocked = in.Flag(g, path, "unlocked");
        a.baseProfit = in.Number(g, path, "baseProfit", 0.0, false);
        a.growthRate = in.Number(g, path, "growthRate", 0.0, false);
        a.basePrice = in.Number(g, path, "basePrice", 0.0, false);
        a.cycleSeconds = static_cast<float>(in.Number(g, path, "cycleSeconds", 0.0, false));
        const Json* colors = in.Field(g, path, "colors");
        if (colors && !colors->is_object()) in.Fail(path + "colors", "must be an object");
        if (colors && !in.failed()) {
            const std::string cpath = path + "colors.";
            a.colors.available = in.Colour(*colors, cpath, "available");
            a.colors.idle = in.Colour(*colors, cpath, "idle");
            a.colors.running = in.Colour(*colors, cpath, "running");
            a.colors.ready = in.Colour(*colors, cpath, "ready");
            a.colors.disabled = in.Colour(*colors, cpath, "disabled");
        }
        catalogue.m_generators.push_back(std::move(a));
    }
    if (in.failed()) return engine::Status::Fail(in.error());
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
