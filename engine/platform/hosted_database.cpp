/*
 * Keeps the list of watchers and screens the paths and values callers pass in. Watches of a path
 * and of the connection share one list and one run of ids, told apart by which handler is set.
 * Removal takes two steps: Unwatch silences an entry, DropUnwatched erases it.
 */
#include "engine/platform/hosted_database.h"

#include "engine/core/log.h"
#include "engine/net/json.h"
#include "engine/platform/cloud_names.h"

namespace engine {

bool HostedDatabase::IsSafePath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // Without a further slash the part runs to the end. "a/b" gives "a" and "b"; "/a", "a//b"
        // and "a/" each give an empty part, which IsSafeCloudName refuses.
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsSafeCloudName(part)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

HostedDatabase::WatchId HostedDatabase::Watch(std::string_view path, ValueHandler handler) {
    if (!IsSafePath(path)) {
        Log::Warning("hosted database: refused a watch of a path with characters a path may not have");
        // 0 tells the caller the watch was refused; no watcher is stored.
        return 0;
    }
    Watcher watcher;
    watcher.id = m_nextId++;
    watcher.path = std::string(path);
    watcher.onValue = std::move(handler);
    m_watchers.push_back(std::move(watcher));
    return m_watchers.back().id;
}

HostedDatabase::WatchId HostedDatabase::WatchConnected(ConnectedHandler handler) {
    Watcher watcher;
    watcher.id = m_nextId++;
    watcher.onConnected = std::move(handler);
    m_watchers.push_back(std::move(watcher));
    return m_watchers.back().id;
}

void HostedDatabase::Unwatch(WatchId id) {
    // Entries are emptied, not erased, so the list does not shift under a loop that is walking it.
    for (Watcher& watcher : m_watchers) {
        if (watcher.id == id) {
            watcher.onValue = nullptr;
            watcher.onConnected = nullptr;
        }
    }
}

void HostedDatabase::DropUnwatched() {
    std::erase_if(m_watchers, [](const Watcher& w) { return !w.onValue && !w.onConnected; });
}

bool HostedDatabase::AcceptWrite(std::string_view path, std::string_view json, bool& removes) {
    if (!IsSafePath(path)) {
        Log::Warning("hosted database: refused a write to a path with characters a path may not have");
        return false;
    }
    auto parsed = ParseJson(json, "hosted database value");
    if (!parsed) {
        Log::Warning(parsed.message());
        return false;
    }
    // A JSON null is what marks a removal. On a refusal `removes` keeps the caller's value, so it
    // counts only when true is returned.
    removes = parsed.value().is_null();
    return true;
}

}  // namespace engine
