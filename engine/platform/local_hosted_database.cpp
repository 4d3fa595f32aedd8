/*
 * Stores one JSON text per path, in a map while the folder is empty and in a file per path
 * otherwise, and finds changes by comparing. Poll rereads the watched paths and calls a handler
 * where the value differs from the one last delivered. Put and SetFolder ask for a reread through
 * m_rescan; without that, values already delivered are compared again only once kScanPeriod has
 * passed.
 */
#include "engine/platform/local_hosted_database.h"

#include "engine/core/log.h"
#include "engine/save/data_files.h"

namespace engine {
namespace {

// Another program's writes to the cloud folder are seen within this.
constexpr auto kScanPeriod = std::chrono::milliseconds(500);

}  // namespace

LocalHostedDatabase::LocalHostedDatabase(std::filesystem::path folder) : m_folder(std::move(folder)) {}

void LocalHostedDatabase::SetFolder(std::filesystem::path folder) {
    m_folder = std::move(folder);
    // The same paths may hold other values in the new folder, so the comparison should not wait
    // for the period.
    m_rescan = true;
}

std::filesystem::path LocalHostedDatabase::FileOf(const std::string& path) const { return m_folder / (path + ".json"); }

HostedDatabase::Value LocalHostedDatabase::Read(const std::string& path) const {
    if (m_folder.empty()) {
        const auto it = m_memory.find(path);
        return it == m_memory.end() ? Value() : Value(it->second);
    }
    DataFiles files(m_folder);
    const std::string name = path + ".json";
    if (!files.Exists(name)) return std::nullopt;
    auto text = files.ReadText(name);
    // A file that cannot be read counts as an absent value, so a watcher gets nullopt as if it had
    // been removed.
    if (!text) {
        Log::Warning("hosted database: " + text.message());
        return std::nullopt;
    }
    return text.value();
}

HostedDatabase::Value LocalHostedDatabase::Peek(std::string_view path) const {
    if (!IsSafePath(path)) return std::nullopt;
    return Read(std::string(path));
}

bool LocalHostedDatabase::Put(std::string_view path, std::string_view json) {
    bool remove = false;
    if (!AcceptWrite(path, json, remove)) return false;
    const std::string key(path);
    if (m_folder.empty()) {
        if (remove) m_memory.erase(key);
        else m_memory[key] = std::string(json);
    } else {
        DataFiles files(m_folder);
        const Status written = remove ? files.Remove(key + ".json") : files.WriteText(key + ".json", json);
        if (!written) {
            Log::Warning("hosted database: " + written.message());
            return false;
        }
    }
    // Reached only once the value is stored: a failed write is neither counted nor causes a scan.
    CountWrite();
    m_rescan = true;
    return true;
}

void LocalHostedDatabase::Poll() {
    // Returning before m_rescan is cleared keeps a write made while held due for the first poll
    // after Release. Two writes to one path in that time arrive as the last one only.
    if (holding()) return;
    const auto now = std::chrono::steady_clock::now();
    const bool scan = m_rescan || now - m_lastScan >= kScanPeriod;
    // Handlers may add watches; deliver to those present now, by index.
    std::vector<Watcher>& all = watchers();
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
        if (all[i].onConnected && !all[i].delivered) {
            all[i].delivered = true;
            // The handler is copied because it may add a watch, which can reallocate the list and
            // destroy the function while it runs.
            ConnectedHandler handler = all[i].onConnected;
            handler(true);
            continue;
        }
        if (!all[i].onValue) continue;
        // A new watch skips this test, so it gets its first value without waiting for a scan.
        if (all[i].delivered && !scan) continue;
        Value value = Read(all[i].path);
        if (all[i].delivered && value == all[i].last) continue;
        all[i].delivered = true;
        all[i].last = value;
        ValueHandler handler = all[i].onValue;
        handler(value);
    }
    if (scan) {
        m_rescan = false;
        m_lastScan = now;
    }
    // Left until after the loop, since removing entries inside it would shift the indexes still to
    // be visited.
    DropUnwatched();
}

}  // namespace engine
