#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The hosted realtime database, one JSON value per path ("users/<id>/android"). Every path part
// must pass IsSafeCloudName; a path that does not is refused and logged. Answers come only in
// Poll: a watch gives the path's first value, then every change, this device's own writes
// included; an absent value arrives as nullopt. A desktop player's database is a folder (the
// "cloud folder", one file per path, shared by every data folder of the machine, another
// program's writes seen within a second); tests keep it in memory.
class HostedDatabase {
public:
    using Value = std::optional<std::string>;
    using ValueHandler = std::function<void(const Value& json)>;
    using ConnectedHandler = std::function<void(bool connected)>;
    using WatchId = uint64_t;

    // In memory when `folder` is empty.
    explicit HostedDatabase(std::filesystem::path folder = {});

    const std::filesystem::path& folder() const { return m_folder; }
    void SetFolder(std::filesystem::path folder);

    // Zero when the path is refused.
    WatchId Watch(std::string_view path, ValueHandler handler);
    // The ".info/connected" of the database: true once it can be reached.
    WatchId WatchConnected(ConnectedHandler handler);
    void Unwatch(WatchId id);
    // Replaces the path's value with `json` (raw JSON text; "null" removes it). False when the
    // path is refused or the text is not JSON.
    bool Put(std::string_view path, std::string_view json);
    // The value as it stands, without waiting for a poll (script mode's `cloud print`).
    Value Peek(std::string_view path) const;

    // While held, no value is delivered (the database answers late); Release delivers what is due.
    void Hold() { m_holding = true; }
    void Release() { m_holding = false; }
    bool holding() const { return m_holding; }
    // Writes accepted so far.
    int writes() const { return m_writes; }

    void Poll();

    static bool IsSafePath(std::string_view path);

private:
    struct Watcher {
        WatchId id = 0;
        std::string path;
        ValueHandler onValue;
        ConnectedHandler onConnected;
        bool delivered = false;
        Value last;
    };
    Value Read(const std::string& path) const;
    std::filesystem::path FileOf(const std::string& path) const;

    std::filesystem::path m_folder;
    std::map<std::string, std::string> m_memory;
    std::vector<Watcher> m_watchers;
    WatchId m_nextId = 1;
    int m_writes = 0;
    bool m_holding = false;
    bool m_rescan = true;
    std::chrono::steady_clock::time_point m_lastScan{};
};

}  // namespace engine
