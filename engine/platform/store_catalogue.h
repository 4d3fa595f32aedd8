#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// What the desktop store sells: the products of the authored table, with their local prices.
// The table lists "consumables" and "weekendDeals", each entry with "id", "title", "currency"
// (three capital letters) and "price" (a number above 0); other members belong to the game.
class StoreCatalogue {
public:
    struct Entry {
        std::string id;
        std::string title;
        std::string currency;
        double price = 0.0;
    };

    // Fails with "<source>: field "consumables[2].price" must be ..." at the first bad field.
    static Result<StoreCatalogue> Parse(std::string_view text, const std::string& source);
    static Result<StoreCatalogue> Read(const std::filesystem::path& file);

    // Null when the catalogue has no product of that id.
    const Entry* Find(std::string_view id) const;
    const std::vector<Entry>& entries() const { return m_entries; }

    // Product ids name files and keys nowhere, but they do reach the log and the ledger.
    static bool IsValidId(std::string_view id);

private:
    std::vector<Entry> m_entries;
};

}  // namespace engine
