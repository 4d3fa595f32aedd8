#include "scenes/store_products.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "scenes/data_folder.h"

namespace scenes {
namespace {

using Json = nlohmann::json;

engine::Status Fail(const std::string& source, const std::string& field, const std::string& problem) {
    return engine::Status::Fail(source + ": field \"" + field + "\" " + problem);
}

engine::Status ReadId(const Json& row, const std::string& source, const std::string& field, std::vector<std::string>& seen,
                      std::string& out) {
    if (!row.contains("id")) return Fail(source, field + ".id", "is missing");
    const Json& id = row.at("id");
    if (!id.is_string() || id.get<std::string>().empty()) return Fail(source, field + ".id", "must be a text that is not empty");
    out = id.get<std::string>();
    if (std::find(seen.begin(), seen.end(), out) != seen.end()) return Fail(source, field + ".id", "repeats the product \"" + out + "\"");
    seen.push_back(out);
    return engine::Status::Ok();
}

}  // namespace

engine::Result<StoreProducts> StoreProducts::Parse(std::string_view text, const std::string& source) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return Fail(source, "(file)", "is not valid JSON");
    if (!root.is_object()) return Fail(source, "(file)", "must be an object");
    StoreProducts out;
    std::vector<std::string> seen;

    const auto consumables = root.find("consumables");
    if (consumables == root.end()) return Fail(source, "consumables", "is missing");
    if (!consumables->is_array() || consumables->size() != kConsumables) {
        return Fail(source, "consumables", "must be a list of " + std::to_string(kConsumables) + " products");
    }
    for (size_t i = 0; i < consumables->size(); ++i) {
        const std::string field = "consumables[" + std::to_string(i) + "]";
        const Json& row = (*consumables)[i];
        if (!row.is_object()) return Fail(source, field, "must be an object");
        std::string id;
        if (engine::Status s = ReadId(row, source, field, seen, id); !s) return s;
        if (!row.contains("diamonds")) return Fail(source, field + ".diamonds", "is missing");
        const Json& diamonds = row.at("diamonds");
        if (!diamonds.is_number()) return Fail(source, field + ".diamonds", "must be a number");
        const double amount = diamonds.get<double>();
        if (!std::isfinite(amount) || amount < 0.0) return Fail(source, field + ".diamonds", "must be 0 or more");
        out.consumableIds.push_back(std::move(id));
        out.diamonds.push_back(amount);
    }

    const auto deals = root.find("weekendDeals");
    if (deals == root.end()) return Fail(source, "weekendDeals", "is missing");
    if (!deals->is_array() || deals->size() != kDeals) return Fail(source, "weekendDeals", "must be a list of " + std::to_string(kDeals) + " products");
    for (size_t i = 0; i < deals->size(); ++i) {
        const std::string field = "weekendDeals[" + std::to_string(i) + "]";
        const Json& row = (*deals)[i];
        if (!row.is_object()) return Fail(source, field, "must be an object");
        std::string id;
        if (engine::Status s = ReadId(row, source, field, seen, id); !s) return s;
        out.dealIds.push_back(std::move(id));
    }
    return out;
}

engine::Result<StoreProducts> StoreProducts::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

std::filesystem::path StoreProducts::DefaultFile() { return DataFolder() / "store" / "products.json"; }

}  // namespace scenes
