#include "engine/platform/hosted_database.h"

#include "engine/core/log.h"
#include "engine/net/json.h"
#include "engine/platform/cloud_names.h"
#include "engine/save/data_files.h"

namespace engine {
namespace {

// Another program's writes to the cloud folder are seen within this.
constexpr auto kScanPeriod = std::chrono::milliseconds(500);

}  // namespace

HostedDatabase::HostedDatabase(std::filesystem::path folder) : m_folder(std::move(folder)) {}

void HostedDatabase::SetFolder(std::filesystem::path folder) {
    m_folder = std::move(folder);
    m_rescan = true;
}

bool HostedDatabase::IsSafePath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsSafeCloudName(part)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

HostedDatabase::WatchId HostedDatabase::Watch(std::string_view path, ValueHandler handler) {
    if (!IsSafePath(path)) {
        Log::Warning("hosted database: refused a watch of a path with characters a path may not have");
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
    for (Watcher& watcher : m_watchers) {
        if (watcher.id == id) {
            watcher.onValue = nullptr;
            watcher.onConnected = nullptr;
        }
    }
}

std::filesystem::path HostedDatabase::FileOf(const std::string& path) const { return m_folder / (path + ".json"); }

HostedDatabase::Value HostedDatabase::Read(const std::string& path) const {
    if (m_folder.empty()) {
        const auto it = m_memory.find(path);
        return it == m_memory.end() ? Value() : Value(it->second);
    }
    DataFiles files(m_folder);
    const std::string name = path + ".json";
    if (!files.Exists(name)) return std::nullopt;
    auto text = files.ReadText(name);
    if (!text) {
        Log::Warning("hosted database: " + text.message());
        return std::nullopt;
    }
    return text.value();
}

HostedDatabase::Value HostedDatabase::Peek(std::string_view path) const {
    if (!IsSafePath(path)) return std::nullopt;
    return Read(std::string(path));
}

bool HostedDatabase::Put(std::string_view path, std::string_view json) {
    if (!IsSafePath(path)) {
        Log::Warning("hosted database: refused a write to a path with characters a path may not have");
        return false;
    }
    auto parsed = ParseJson(json, "hosted database value");
    if (!parsed) {
        Log::Warning(parsed.message());
        return false;
    }
    const std::string key(path);
    const bool remove = parsed.value().is_null();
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
    ++m_writes;
    m_rescan = true;
    return true;
}

void HostedDatabase::Poll() {
    if (m_holding) return;
    const auto now = std::chrono::steady_clock::now();
    const bool scan = m_rescan || now - m_lastScan >= kScanPeriod;
    // Handlers may add watches; deliver to those present now, by index.
    const size_t count = m_watchers.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_watchers[i].onConnected && !m_watchers[i].delivered) {
            m_watchers[i].delivered = true;
            ConnectedHandler handler = m_watchers[i].onConnected;
            handler(true);
            continue;
        }
        if (!m_watchers[i].onValue) continue;
        if (m_watchers[i].delivered && !scan) continue;
        Value value = Read(m_watchers[i].path);
        if (m_watchers[i].delivered && value == m_watchers[i].last) continue;
        m_watchers[i].delivered = true;
        m_watchers[i].last = value;
        ValueHandler handler = m_watchers[i].onValue;
        handler(value);
    }
    if (scan) {
        m_rescan = false;
        m_lastScan = now;
    }
    std::erase_if(m_watchers, [](const Watcher& w) { return !w.onValue && !w.onConnected; });
}

}  // namespace engine
