#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/net/json.h"
#include "engine/ui/color.h"

namespace engine {

// The numbers a field accepts; a number outside fails with "must be above 0", "must be 1 to 10" ...
struct NumberRange {
    double lowest = -std::numeric_limits<double>::infinity();
    bool lowestAllowed = true;
    double highest = std::numeric_limits<double>::infinity();

    static NumberRange Any() { return {}; }
    static NumberRange AtLeast(double lowest) { return {lowest, true}; }
    static NumberRange Above(double lowest) { return {lowest, false}; }
    static NumberRange Between(double lowest, double highest) { return {lowest, true, highest}; }
};

// How many rows a list holds.
struct ListSize {
    size_t fewest = 0;
    size_t most = std::numeric_limits<size_t>::max();

    static ListSize Any() { return {}; }
    static ListSize AtLeast(size_t fewest) { return {fewest}; }
    static ListSize Exactly(size_t count) { return {count, count}; }
    static ListSize Between(size_t fewest, size_t most) { return {fewest, most}; }
};

// Reads one object or list of an authored table. Every failure names the file and the field's
// path: `generators/W.json: field "generators[0].basePrice" is missing`. Readers of nested
// objects and rows share the parsed document, so they stay valid on their own.
class TableReader {
public:
    // The document's root, which must be one JSON object.
    static Result<TableReader> Parse(std::string_view text, std::string file);

    const std::string& file() const { return m_file; }
    const std::string& path() const { return m_path; }
    const Json& json() const { return *m_json; }
    // The rows of a list.
    size_t size() const { return m_json->size(); }
    bool Has(std::string_view key) const;

    // Members of an object. A text must not be empty; a number must be finite.
    Status Text(std::string_view key, std::string& out) const;
    Status Number(std::string_view key, double& out, NumberRange range = {}) const;
    Status Whole(std::string_view key, int32_t& out, int64_t lowest = 0, int64_t highest = std::numeric_limits<int32_t>::max()) const;
    Status Flag(std::string_view key, bool& out) const;
    // "#RRGGBB" or "#RRGGBBAA".
    Status Colour(std::string_view key, Color& out) const;
    Status Object(std::string_view key, TableReader& out) const;
    Status List(std::string_view key, TableReader& out, ListSize size = {}) const;

    // Rows of a list.
    Status Item(size_t index, TableReader& out) const;
    Status TextAt(size_t index, std::string& out) const;
    // A row that is itself a list ([price, code, amount]), and the numbers in such a row.
    Status ListAt(size_t index, TableReader& out, ListSize size = {}) const;
    Status NumberAt(size_t index, double& out, NumberRange range = {}) const;

    // A failure of this object or list, or of one of its members, for the checks a table adds.
    Status Fail(std::string_view problem) const;
    Status Fail(std::string_view key, std::string_view problem) const;

    TableReader() = default;

private:
    TableReader(std::shared_ptr<const Json> document, const Json* json, std::string file, std::string path);
    std::string PathOf(std::string_view key) const;
    std::string PathOf(size_t index) const;
    // The member, or a failure that it is missing.
    Result<const Json*> Member(std::string_view key) const;
    TableReader Child(const Json& json, std::string path) const;

    std::shared_ptr<const Json> m_document;
    const Json* m_json = nullptr;
    std::string m_file;
    std::string m_path;
};

}  // namespace engine
