/*
 * Walks a parsed JSON document one checked step at a time. Parse puts the document under a shared
 * pointer, and a nested reader made by Child pairs that pointer with the address of its own node
 * and the path that led there. Reads by key go through Member, reads by index through at(), and
 * both use the same checks for texts, numbers and list sizes. The field readers write `out` only
 * after the checks pass, so a default the caller put there survives a failure.
 */
#include "engine/net/table_reader.h"

#include <cmath>
#include <sstream>

namespace engine {
namespace {

std::string Shown(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Rows(size_t count) { return std::to_string(count) + (count == 1 ? " row" : " rows"); }

Status FieldFailure(const std::string& file, const std::string& path, std::string_view problem) {
    return Status::Fail(file + ": field \"" + path + "\" " + std::string(problem));
}

Status CheckText(const Json& value, std::string& out, const std::string& file, const std::string& path) {
    if (!value.is_string()) return FieldFailure(file, path, "must be a text");
    if (value.get_ref<const std::string&>().empty()) return FieldFailure(file, path, "must not be empty");
    out = value.get<std::string>();
    return Status::Ok();
}

Status CheckNumber(const Json& value, double& out, NumberRange range, const std::string& file, const std::string& path) {
    if (!value.is_number()) return FieldFailure(file, path, "must be a number");
    const double number = value.get<double>();
    if (!std::isfinite(number)) return FieldFailure(file, path, "must be a finite number");
    // With Above(0) a value of 0 is too low; with AtLeast(0) it passes. The upper bound itself is
    // accepted.
    const bool low = range.lowestAllowed ? number < range.lowest : number <= range.lowest;
    if (low || number > range.highest) {
        // The message leaves out an infinite bound. With both bounds at their infinite defaults,
        // no finite number gets this far.
        if (std::isfinite(range.lowest) && std::isfinite(range.highest)) {
            return FieldFailure(file, path, "must be " + Shown(range.lowest) + " to " + Shown(range.highest));
        }
        if (std::isfinite(range.highest)) return FieldFailure(file, path, "must be at most " + Shown(range.highest));
        return FieldFailure(file, path, (range.lowestAllowed ? "must be at least " : "must be above ") + Shown(range.lowest));
    }
    out = number;
    return Status::Ok();
}

Status CheckSize(size_t count, ListSize size, const std::string& file, const std::string& path) {
    if (count >= size.fewest && count <= size.most) return Status::Ok();
    // Exactly(3) with two rows gives "must have 3 rows, has 2". A `most` left at its default
    // counts as no upper limit, so it is not printed.
    const std::string has = ", has " + std::to_string(count);
    if (size.fewest == size.most) return FieldFailure(file, path, "must have " + Rows(size.fewest) + has);
    if (size.most == ListSize{}.most) return FieldFailure(file, path, "must have at least " + Rows(size.fewest) + has);
    return FieldFailure(file, path, "must have " + std::to_string(size.fewest) + " to " + Rows(size.most) + has);
}

}  // namespace

TableReader::TableReader(std::shared_ptr<const Json> document, const Json* json, std::string file, std::string path)
    : m_document(std::move(document)), m_json(json), m_file(std::move(file)), m_path(std::move(path)) {}

Result<TableReader> TableReader::Parse(std::string_view text, std::string file) {
    // With exceptions off, broken text gives a discarded value instead of a throw, so that is
    // tested before anything else looks at the document.
    auto document = std::make_shared<Json>(Json::parse(text, nullptr, /*allow_exceptions=*/false));
    if (document->is_discarded()) return Status::Fail(file + ": not valid JSON");
    if (!document->is_object()) return Status::Fail(file + ": must hold one JSON object");
    // Taken before the move below, which empties `document`; the JSON object itself stays where it
    // is, so the pointer holds.
    const Json* root = document.get();
    return TableReader(std::move(document), root, std::move(file), "");
}

// Paths grow from the root's empty one, which adds no dot: "generators", then "generators[0]",
// then "generators[0].basePrice".
std::string TableReader::PathOf(std::string_view key) const { return m_path.empty() ? std::string(key) : m_path + "." + std::string(key); }

std::string TableReader::PathOf(size_t index) const { return m_path + "[" + std::to_string(index) + "]"; }

// Copying the shared pointer keeps the tree alive as long as the child exists. `json` must be a
// node of that same tree, or the child could outlive what it points to.
TableReader TableReader::Child(const Json& json, std::string path) const { return TableReader(m_document, &json, m_file, std::move(path)); }

// A member whose value is null still counts as present; asked of a list, the answer is false.
bool TableReader::Has(std::string_view key) const { return m_json->is_object() && m_json->contains(key); }

Result<const Json*> TableReader::Member(std::string_view key) const {
    // On a node that is not an object, find gives end(), so the failure is "is missing" rather
    // than an exception.
    const auto it = m_json->find(key);
    if (it == m_json->end()) return Fail(key, "is missing");
    return &*it;
}

// The root has no path, so its failures name just the file.
Status TableReader::Fail(std::string_view problem) const {
    if (m_path.empty()) return Status::Fail(m_file + ": " + std::string(problem));
    return FieldFailure(m_file, m_path, problem);
}

Status TableReader::Fail(std::string_view key, std::string_view problem) const { return FieldFailure(m_file, PathOf(key), problem); }

Status TableReader::Text(std::string_view key, std::string& out) const {
    const auto value = Member(key);
    TRY(value);
    return CheckText(**value, out, m_file, PathOf(key));
}

Status TableReader::Number(std::string_view key, double& out, NumberRange range) const {
    const auto value = Member(key);
    TRY(value);
    return CheckNumber(**value, out, range, m_file, PathOf(key));
}

Status TableReader::Whole(std::string_view key, int32_t& out, int64_t lowest, int64_t highest) const {
    const auto value = Member(key);
    TRY(value);
    // Goes by how the number is written: 3 passes, while 3.0 is parsed as floating point and
    // refused.
    if (!(*value)->is_number_integer()) return Fail(key, "must be a whole number");
    // An unsigned value past the signed range reads as too large, never as negative.
    const bool tooLarge = (*value)->is_number_unsigned() && (*value)->get<uint64_t>() > static_cast<uint64_t>(highest);
    // 9223372036854775808 would turn negative as int64_t and be judged too low, so a value marked
    // too large is not converted at all.
    const int64_t number = tooLarge ? highest : (*value)->get<int64_t>();
    if (tooLarge || number < lowest || number > highest) {
        if (highest == std::numeric_limits<int32_t>::max()) return Fail(key, "must be at least " + std::to_string(lowest));
        return Fail(key, "must be " + std::to_string(lowest) + " to " + std::to_string(highest));
    }
    // Narrowing loses nothing as long as the caller's bounds lie within int32_t, as the defaults
    // do.
    out = static_cast<int32_t>(number);
    return Status::Ok();
}

Status TableReader::Flag(std::string_view key, bool& out) const {
    const auto value = Member(key);
    TRY(value);
    if (!(*value)->is_boolean()) return Fail(key, "must be true or false");
    out = (*value)->get<bool>();
    return Status::Ok();
}

Status TableReader::Colour(std::string_view key, Color& out) const {
    std::string hex;
    // Text refuses a missing, non-text or empty value, so what is left to fail below is the form
    // of the colour.
    TRY(Text(key, hex));
    const auto colour = Color::TryParseHex(hex);
    if (!colour) return Fail(key, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    out = *colour;
    return Status::Ok();
}

Status TableReader::Object(std::string_view key, TableReader& out) const {
    const auto value = Member(key);
    TRY(value);
    if (!(*value)->is_object()) return Fail(key, "must be an object");
    out = Child(**value, PathOf(key));
    return Status::Ok();
}

Status TableReader::List(std::string_view key, TableReader& out, ListSize size) const {
    const auto value = Member(key);
    TRY(value);
    if (!(*value)->is_array()) return Fail(key, "must be a list of rows");
    // Checked before the reader is handed out, so a caller that asked for at least one row may
    // read row 0 without asking size().
    TRY(CheckSize((*value)->size(), size, m_file, PathOf(key)));
    out = Child(**value, PathOf(key));
    return Status::Ok();
}

Status TableReader::Item(size_t index, TableReader& out) const {
    // The index must be below size(): past the end, nlohmann's at() throws instead of giving a
    // Status.
    const Json& row = m_json->at(index);
    if (!row.is_object()) return FieldFailure(m_file, PathOf(index), "must be an object");
    out = Child(row, PathOf(index));
    return Status::Ok();
}

Status TableReader::TextAt(size_t index, std::string& out) const { return CheckText(m_json->at(index), out, m_file, PathOf(index)); }

Status TableReader::ListAt(size_t index, TableReader& out, ListSize size) const {
    const Json& row = m_json->at(index);
    if (!row.is_array()) return FieldFailure(m_file, PathOf(index), "must be a list");
    TRY(CheckSize(row.size(), size, m_file, PathOf(index)));
    // Paths nest here: row 2 of "prices" becomes "prices[2]", and NumberAt(0) on that row reports
    // "prices[2][0]".
    out = Child(row, PathOf(index));
    return Status::Ok();
}

Status TableReader::NumberAt(size_t index, double& out, NumberRange range) const {
    return CheckNumber(m_json->at(index), out, range, m_file, PathOf(index));
}

}  // namespace engine
