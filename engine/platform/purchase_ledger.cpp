/*
 * Keeps a list of purchases in memory and mirrors it in one JSON file. Open comes first: it sets
 * the folder that Write needs and loads the list through Parse. Add and Remove build a changed
 * copy, save it through Write and Format, and put it in place only after the save succeeded, so
 * memory never runs ahead of the disk.
 */
#include "engine/platform/purchase_ledger.h"

#include <chrono>
#include <system_error>

#include "engine/core/log.h"
#include "engine/net/json.h"
#include "engine/save/data_files.h"

namespace engine {
namespace {

Status Fail(const std::string& field, const std::string& problem) {
    return Status::Fail(std::string("store ledger: field \"") + field + "\" " + problem);
}

}  // namespace

// All or nothing: one bad row fails the whole text, and extra keys are ignored. A second row
// without a receipt gives the field name "purchases[1].receipt" and the problem "is missing".
Result<std::vector<PurchaseLedger::Entry>> PurchaseLedger::Parse(std::string_view text) {
    Result<Json> parsed = ParseJson(text, "store ledger");
    if (!parsed) return Status::Fail(parsed.message());
    const Json& root = parsed.value();
    if (!root.is_object()) return Fail("(file)", "must be an object");
    const auto list = root.find("purchases");
    if (list == root.end()) return Fail("purchases", "is missing");
    if (!list->is_array()) return Fail("purchases", "must be a list");
    std::vector<Entry> out;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string field = "purchases[" + std::to_string(i) + "]";
        const Json& row = (*list)[i];
        if (!row.is_object()) return Fail(field, "must be an object");
        Entry entry;
        for (auto [key, target] : {std::pair{"transactionId", &entry.transactionId}, std::pair{"productId", &entry.productId},
                                   std::pair{"receipt", &entry.receipt}}) {
            const auto it = row.find(key);
            if (it == row.end()) return Fail(field + "." + key, "is missing");
            if (!it->is_string()) return Fail(field + "." + key, "must be a text");
            *target = it->get<std::string>();
        }
        // Find and Remove match by this id, so it must hold something; an empty product or receipt
        // passes.
        if (entry.transactionId.empty()) return Fail(field + ".transactionId", "must not be empty");
        out.push_back(std::move(entry));
    }
    return out;
}

std::string PurchaseLedger::Format(const std::vector<Entry>& entries) {
    Json list = Json::array();
    for (const Entry& e : entries) {
        list.push_back(Json{{"transactionId", e.transactionId}, {"productId", e.productId}, {"receipt", e.receipt}});
    }
    // The replace handler swaps bytes that are not valid UTF-8 for a substitute character, where
    // the default handler would throw and the save would be lost.
    return Json{{"purchases", std::move(list)}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Status PurchaseLedger::Open(const std::filesystem::path& folder) {
    m_folder = folder;
    m_entries.clear();
    DataFiles files(folder);
    // No file is the normal first start: an empty ledger, not a failure.
    if (!files.Exists(kFileName)) return Status::Ok();
    Result<std::string> text = files.ReadText(kFileName);
    if (!text) return Status::Fail("store ledger: " + text.message());
    Result<std::vector<Entry>> entries = Parse(text.value());
    if (entries) {
        m_entries = std::move(entries).value();
        return Status::Ok();
    }
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path from = folder / kFileName;
    const std::filesystem::path aside = folder / (std::string(kFileName) + ".damaged-" + std::to_string(stamp));
    // With an error code the rename reports a failure instead of throwing, so the parse error and
    // the rename error go back in one message. The status is a failure even when the move worked.
    std::error_code ec;
    std::filesystem::rename(from, aside, ec);
    return Status::Fail(entries.message() + "; moved aside to " + aside.filename().string() +
                        (ec ? " failed: " + ec.message() : std::string()));
}

Status PurchaseLedger::Write(const std::vector<Entry>& entries) {
    if (m_folder.empty()) return Status::Fail("store ledger: no data folder");
    DataFiles files(m_folder);
    return files.WriteText(kFileName, Format(entries));
}

Status PurchaseLedger::Add(Entry entry) {
    // Duplicates are not looked for; a second entry with the same id is kept beside the first.
    std::vector<Entry> next = m_entries;
    next.push_back(std::move(entry));
    if (Status s = Write(next); !s) return s;
    m_entries = std::move(next);
    return Status::Ok();
}

Status PurchaseLedger::Remove(std::string_view transactionId) {
    std::vector<Entry> next;
    for (const Entry& e : m_entries) {
        if (e.transactionId != transactionId) next.push_back(e);
    }
    // An equal size means no entry had the id, which counts as success and leaves the file alone.
    // Otherwise every entry with that id is gone from the copy.
    if (next.size() == m_entries.size()) return Status::Ok();
    if (Status s = Write(next); !s) return s;
    m_entries = std::move(next);
    return Status::Ok();
}

// The pointer leads into m_entries, so the next successful Add or Remove, or an Open, leaves it
// dangling.
const PurchaseLedger::Entry* PurchaseLedger::Find(std::string_view transactionId) const {
    for (const Entry& e : m_entries) {
        if (e.transactionId == transactionId) return &e;
    }
    return nullptr;
}

}  // namespace engine
