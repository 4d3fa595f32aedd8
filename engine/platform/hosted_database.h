#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The hosted realtime database, one JSON value per path ("users/<id>/android"). Every path part
// must pass IsSafeCloudName; a path that does not is refused and logged. Answers come only in
// Poll: a watch gives the path's first value, then every change, this device's own writes
// included; an absent value arrives as nullopt. A desktop player's database is a folder or
// memory (LocalHostedDatabase), or a server spoken to over HTTP (RestHostedDatabase).
class HostedDatabase {
public:
    using Value = std::optional<std::string>;
    using ValueHandler = std::function<void(const Value& json)>;
    using ConnectedHandler = std::function<void(bool connected)>;
    using WatchId = uint64_t;

    virtual ~HostedDatabase() = default;

    // Zero when the path is refused.
    WatchId Watch(std::string_view path, ValueHandler handler);
    // The ".info/connected" of the database: true once it can be reached.
    WatchId WatchConnected(ConnectedHandler handler);
    void Unwatch(WatchId id);
    // Replaces the path's value with `json` (raw JSON text; "null" removes it). False when the
    // path is refused or the text is not JSON.
    virtual bool Put(std::string_view path, std::string_view json) = 0;
    // The value as this device knows it, without waiting for a poll (script mode's `cloud print`).
    virtual Value Peek(std::string_view path) const = 0;
    virtual void Poll() = 0;

    // While held, no value is delivered (the database answers late); Release delivers what is due.
    void Hold() { m_holding = true; }
    void Release() { m_holding = false; }
    bool holding() const { return m_holding; }
    // Writes accepted so far.
    int writes() const { return m_writes; }

    static bool IsSafePath(std::string_view path);

protected:
    struct Watcher {
        WatchId id = 0;
        std::string path;
        ValueHandler onValue;
        ConnectedHandler onConnected;
        bool delivered = false;
        Value last;
        std::optional<bool> lastConnected;
    };
    // Handlers may add watches while a poll delivers: deliver by index to those present then.
    std::vector<Watcher>& watchers() { return m_watchers; }
    const std::vector<Watcher>& watchers() const { return m_watchers; }
    void DropUnwatched();
    // Whether a write of `json` to `path` may go ahead (refusals are logged), and whether it
    // removes the value ("null").
    bool AcceptWrite(std::string_view path, std::string_view json, bool& removes);
    void CountWrite() { ++m_writes; }

private:
    std::vector<Watcher> m_watchers;
    WatchId m_nextId = 1;
    int m_writes = 0;
    bool m_holding = false;
};

}  // namespace engine
