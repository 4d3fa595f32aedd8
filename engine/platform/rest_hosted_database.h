#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http.h"
#include "engine/platform/hosted_database.h"
#include "engine/platform/platform_settings.h"

namespace engine {

// The hosted database on a server: GET and PUT of "<url>/<path>.json", the signed-in user's id
// token as the "auth" query value. A server pushes nothing, so a watched path is read again every
// `pollSeconds` after its last answer; a watch gets the first value, then each change and each of
// this device's accepted writes, once. Only an answer of the server moves anything on: a failure,
// a time-out or a body that is not JSON delivers no value (never "absent"), and the next read
// tries again. "Connected" holds after a request succeeds and stops after one fails; while no
// path is watched, the server's ".info/connected" is read to find out. The address with its
// token is never logged.
class RestHostedDatabase : public HostedDatabase {
public:
    using TokenSource = std::function<std::string()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `http` must outlive this database. An empty clock reads the steady clock.
    RestHostedDatabase(IHttp& http, HostedDatabaseSettings settings, TokenSource token, Clock clock = {});
    ~RestHostedDatabase() override;
    RestHostedDatabase(const RestHostedDatabase&) = delete;
    RestHostedDatabase& operator=(const RestHostedDatabase&) = delete;

    // Sends the write; one write per path is in flight at a time, and a newer one waiting
    // replaces an older one that has not gone out yet.
    bool Put(std::string_view path, std::string_view json) override;
    // The last value the server gave or accepted for the path.
    Value Peek(std::string_view path) const override;
    // Sends the reads that are due and delivers what the answers brought.
    void Poll() override;

    // The address of a path with its query, token included: never log it.
    std::string AddressOf(std::string_view path) const;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Node {
        bool known = false;
        Value value;
        HttpRequestId get = 0;
        uint64_t getGeneration = 0;
        TimePoint nextGet{};
        HttpRequestId put = 0;
        std::optional<std::string> waiting;
        // Moves on with every write sent, so a read that went out before it cannot undo it.
        uint64_t generation = 0;
    };

    void SendGet(const std::string& path, Node& node);
    void SendPut(const std::string& path, Node& node, std::string json);
    void SendCheck();
    HttpRequest Request(HttpMethod method, std::string_view path) const;
    // Logs a failure without the address or the token; only the first of a stretch of failures.
    void Failed(std::string_view what, std::string_view path, const std::string& detail);
    void Succeeded() { m_connected = true; }
    std::string Detail(const HttpRequest& request, const HttpResult& result) const;
    TimePoint Now() const { return m_clock ? m_clock() : std::chrono::steady_clock::now(); }

    IHttp& m_http;
    HostedDatabaseSettings m_settings;
    TokenSource m_token;
    Clock m_clock;
    std::map<std::string, Node> m_nodes;
    std::optional<bool> m_connected;
    HttpRequestId m_check = 0;
    TimePoint m_nextCheck{};
};

}  // namespace engine
