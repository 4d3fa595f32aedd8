#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// The purchases a player paid for that the game has not yet taken: one file in the data folder,
// rewritten atomically on every change, so a crash leaves the old list or the new one.
class PurchaseLedger {
public:
    static constexpr const char* kFileName = "store_ledger.json";

    struct Entry {
        std::string transactionId;
        std::string productId;
        std::string receipt;
        bool operator==(const Entry&) const = default;
    };

    // {"purchases":[{"transactionId":..,"productId":..,"receipt":..}]}; fails naming the field.
    static Result<std::vector<Entry>> Parse(std::string_view text);
    static std::string Format(const std::vector<Entry>& entries);

    // Reads the ledger of `folder`. A file that does not parse is moved aside (".damaged-" and
    // a time) so nobody overwrites what support may still read, and the ledger starts empty.
    Status Open(const std::filesystem::path& folder);
    // Both write the whole file before they return; on failure nothing changes in memory.
    Status Add(Entry entry);
    Status Remove(std::string_view transactionId);

    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* Find(std::string_view transactionId) const;
    bool open() const { return !m_folder.empty(); }

private:
    Status Write(const std::vector<Entry>& entries);

    std::filesystem::path m_folder;
    std::vector<Entry> m_entries;
};

}  // namespace engine
