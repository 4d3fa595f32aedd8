/*
 * Turns the authored JSON table into a checked list of products. Read loads the file and passes
 * its text to Parse, which walks both lists in order and stops at the first bad field, so a caller
 * gets either a whole catalogue or an error naming the place. Find serves lookups afterwards and
 * also catches repeated ids during parsing.
 */
#include "engine/platform/store_catalogue.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/net/json.h"

namespace engine {
namespace {

Status Fail(const std::string& source, const std::string& field, const std::string& problem) {
    return Status::Fail(source + ": field \"" + field + "\" " + problem);
}

// Takes both the member's key and its full path: key finds the value in the row, field appears
// only in the message. On an empty text, out has already been overwritten, so use it only after
// success.
Status ReadText(const Json& object, const char* key, const std::string& source, const std::string& field, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return Fail(source, field, "is missing");
    if (!it->is_string()) return Fail(source, field, "must be a text");
    out = it->get<std::string>();
    if (out.empty()) return Fail(source, field, "must not be empty");
    return Status::Ok();
}

// Compares against plain ASCII ranges, so the locale has no say: "EUR" passes, while "eur" and
// "EURO" fail.
bool IsCurrencyCode(const std::string& code) {
    if (code.size() != 3) return false;
    for (char c : code) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

}  // namespace

bool StoreCatalogue::IsValidId(std::string_view id) {
    // The length counts bytes: 64 pass, 65 do not.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Result<StoreCatalogue> StoreCatalogue::Parse(std::string_view text, const std::string& source) {
    Result<Json> parsed = ParseJson(text, source);
    if (!parsed) return Status::Fail(parsed.message());
    const Json& root = parsed.value();
    if (!root.is_object()) return Fail(source, "(file)", "must be an object");
    StoreCatalogue out;
    // Both lists must be present and non-empty. Their rows end up in one sequence, consumables
    // first, with nothing recording which list a row came from.
    for (const char* list : {"consumables", "weekendDeals"}) {
        const auto it = root.find(list);
        if (it == root.end()) return Fail(source, list, "is missing");
        if (!it->is_array() || it->empty()) return Fail(source, list, "must be a list of products");
        for (size_t i = 0; i < it->size(); ++i) {
            // Indexes start at 0, so a bad price in the third consumable is reported as
            // consumables[2].price.
            const std::string field = std::string(list) + "[" + std::to_string(i) + "]";
            const Json& row = (*it)[i];
            if (!row.is_object()) return Fail(source, field, "must be an object");
            Entry entry;
            if (Status s = ReadText(row, "id", source, field + ".id", entry.id); !s) return s;
            if (!IsValidId(entry.id)) return Fail(source, field + ".id", "must be 1 to 64 letters, digits, '.', '_' or '-'");
            // The search covers everything accepted so far from both lists, so a weekend deal
            // cannot reuse a consumable's id.
            if (out.Find(entry.id)) return Fail(source, field + ".id", "repeats the product \"" + entry.id + "\"");
            if (Status s = ReadText(row, "title", source, field + ".title", entry.title); !s) return s;
            if (Status s = ReadText(row, "currency", source, field + ".currency", entry.currency); !s) return s;
            if (!IsCurrencyCode(entry.currency)) return Fail(source, field + ".currency", "must be three capital letters");
            const auto price = row.find("price");
            if (price == row.end()) return Fail(source, field + ".price", "is missing");
            if (!price->is_number()) return Fail(source, field + ".price", "must be a number");
            entry.price = price->get<double>();
            // The finite test is needed because infinity would pass the comparison with 0. A price
            // of 0.99 is accepted; 0 and -1 are refused.
            if (!std::isfinite(entry.price) || entry.price <= 0.0) return Fail(source, field + ".price", "must be above 0");
            out.m_entries.push_back(std::move(entry));
        }
    }
    return out;
}

Result<StoreCatalogue> StoreCatalogue::Read(const std::filesystem::path& file) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Fail(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// Compares ids exactly, including case. The pointer refers into m_entries, so it must not outlive
// the catalogue or a change to its list.
const StoreCatalogue::Entry* StoreCatalogue::Find(std::string_view id) const {
    for (const Entry& e : m_entries) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

}  // namespace engine
