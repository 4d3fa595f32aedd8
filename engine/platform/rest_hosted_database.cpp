/*
 * Reads and writes JSON values over HTTP and keeps, per path, a Node with the last known value and
 * the requests in flight. Put sends or queues a write, while Poll starts due reads and hands news
 * to the watchers. Answers only update the nodes and m_connected; the watch handlers run from
 * Poll, so it has to be called regularly. A generation number per node keeps a read from undoing a
 * later write.
 */
#include "engine/platform/rest_hosted_database.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/net/json.h"

namespace engine {
namespace {

// The connection check reads the database's own flag, a path no player's data can take.
constexpr const char* kConnectedPath = ".info/connected";

// Zero comes first in the max so that a NaN, like a negative number, ends as zero: the comparison
// with NaN is false and max then returns its first argument. 1.5 gives one and a half seconds.
std::chrono::steady_clock::duration Seconds(float seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(std::max(0.0f, seconds)));
}

bool Success(const HttpResult& result) { return result.ok() && result->status >= 200 && result->status < 300; }

// A server may give back the text it was sent with its members in another order or spacing;
// that is the same value, not a change.
bool SameValue(const HostedDatabase::Value& a, const HostedDatabase::Value& b) {
    // Two absent values are the same, an absent and a present one never are. Equal text is settled
    // without parsing; otherwise {"a":1,"b":2} equals {"b":2, "a":1}, and text that does not parse
    // counts as different.
    if (a.has_value() != b.has_value()) return false;
    if (!a || *a == *b) return true;
    const nlohmann::json left = nlohmann::json::parse(*a, nullptr, false);
    const nlohmann::json right = nlohmann::json::parse(*b, nullptr, false);
    return !left.is_discarded() && !right.is_discarded() && left == right;
}

void ReplaceAll(std::string& text, const std::string& secret) {
    // An empty search text is found at every position, so without this return the loop would
    // insert stars forever.
    if (secret.empty()) return;
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) text.replace(at, secret.size(), "***");
}

}  // namespace

RestHostedDatabase::RestHostedDatabase(IHttp& http, HostedDatabaseSettings settings, TokenSource token, Clock clock)
    : m_http(http), m_settings(std::move(settings)), m_token(std::move(token)), m_clock(std::move(clock)) {}

// Writes still waiting in a node have not been sent and are dropped with it.
RestHostedDatabase::~RestHostedDatabase() {
    // Their answers would reach a database that is gone.
    for (auto& [path, node] : m_nodes) {
        if (node.get) m_http.Cancel(node.get);
        if (node.put) m_http.Cancel(node.put);
    }
    if (m_check) m_http.Cancel(m_check);
}

// With the url "db/?ns=a", the path "p/q" and the token "t" this gives "db/p/q.json?ns=a&auth=t":
// the query is cut off first, so the path lands before it. The token source is asked on each call,
// so a renewed token is used from the next request on.
std::string RestHostedDatabase::AddressOf(std::string_view path) const {
    std::string base = m_settings.url.substr(0, m_settings.url.find('#'));
    std::string query;
    if (const size_t mark = base.find('?'); mark != std::string::npos) {
        query = base.substr(mark + 1);
        base.erase(mark);
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string url = base + "/" + std::string(path) + ".json";
    const std::string token = m_token ? m_token() : std::string();
    if (!token.empty()) query += (query.empty() ? "" : "&") + std::string("auth=") + EscapeQueryValue(token);
    if (!query.empty()) url += "?" + query;
    return url;
}

HttpRequest RestHostedDatabase::Request(HttpMethod method, std::string_view path) const {
    HttpRequest request;
    request.method = method;
    request.url = AddressOf(path);
    request.connectTimeoutSeconds = m_settings.connectTimeoutSeconds;
    request.totalTimeoutSeconds = m_settings.totalTimeoutSeconds;
    request.maxResponseBytes = m_settings.maxValueBytes;
    // The token rides in the address: it must not follow a redirect to another host.
    request.maxRedirects = 0;
    return request;
}

std::string RestHostedDatabase::Detail(const HttpRequest& request, const HttpResult& result) const {
    std::string detail;
    if (!result.ok()) {
        detail = result.message();
        // Drops a leading method and address from the message, since Failed names the action and
        // the path itself.
        const std::string prefix = std::string(HttpMethodName(request.method)) + " " + request.url + ": ";
        if (detail.rfind(prefix, 0) == 0) detail.erase(0, prefix.size());
    } else {
        detail = "HTTP " + std::to_string(result->status);
    }
    // The whole address goes first: it contains the token, and once that was masked the address
    // would no longer be found. The token is then masked both in its escaped form and as it is.
    ReplaceAll(detail, request.url);
    const std::string token = m_token ? m_token() : std::string();
    ReplaceAll(detail, EscapeQueryValue(token));
    ReplaceAll(detail, token);
    return detail;
}

void RestHostedDatabase::Failed(std::string_view what, std::string_view path, const std::string& detail) {
    // m_connected is empty until the first answer, and empty also differs from false, so a failure
    // at the very start is logged too.
    if (m_connected != false)
        Log::Warning("hosted database: could not " + std::string(what) + " " + std::string(path) + " (" + detail + ")");
    m_connected = false;
}

bool RestHostedDatabase::Put(std::string_view path, std::string_view json) {
    bool removes = false;
    if (!AcceptWrite(path, json, removes)) return false;
    const std::string key(path);
    // One slot holds the waiting write. If A, B and C are put while A is in flight, C replaces B
    // and only A and C are sent.
    Node& node = m_nodes[key];
    CountWrite();
    if (node.put) node.waiting = std::string(json);
    else SendPut(key, node, std::string(json));
    return true;
}

HostedDatabase::Value RestHostedDatabase::Peek(std::string_view path) const {
    if (!IsSafePath(path)) return std::nullopt;
    const auto it = m_nodes.find(std::string(path));
    // A path not yet read and a path known to be absent both come back empty here; Poll tells them
    // apart by `known`.
    return it == m_nodes.end() || !it->second.known ? Value() : it->second.value;
}

void RestHostedDatabase::SendGet(const std::string& path, Node& node) {
    HttpRequest request = Request(HttpMethod::Get, path);
    node.getGeneration = node.generation;
    node.get = m_http.Send(request, [this, path, request](const HttpResult& result) {
        // The node is looked up again by path because the answer may come long after this call.
        // The next read time is set before the checks, so a failed read also waits the full
        // interval.
        Node& n = m_nodes[path];
        n.get = 0;
        n.nextGet = Now() + Seconds(m_settings.pollSeconds);
        if (!Success(result)) return Failed("read", path, Detail(request, result));
        const nlohmann::json value = nlohmann::json::parse(result->body, nullptr, false);
        if (value.is_discarded()) return Failed("read", path, "the answer is not JSON");
        Succeeded();
        // A write went out after this read did: the server's answer may predate it.
        if (n.getGeneration != n.generation || n.put) return;
        n.known = true;
        // JSON null is how the database says that nothing is stored, so the node becomes known and
        // absent, which is news a watcher gets.
        n.value = value.is_null() ? Value() : Value(result->body);
    });
}

void RestHostedDatabase::SendPut(const std::string& path, Node& node, std::string json) {
    HttpRequest request = Request(HttpMethod::Put, path);
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = std::move(json);
    // A read sent at generation 3 finds 4 here when its answer arrives, and its value is dropped.
    ++node.generation;
    node.put = m_http.Send(request, [this, path, request](const HttpResult& result) {
        Node& n = m_nodes[path];
        n.put = 0;
        if (Success(result)) {
            Succeeded();
            const nlohmann::json sent = nlohmann::json::parse(request.body, nullptr, false);
            n.known = true;
            // The text that was sent becomes the known value without another read. A failed write
            // leaves the old value standing.
            n.value = sent.is_null() ? Value() : Value(request.body);
        } else {
            Failed("write", path, Detail(request, result));
        }
        // Runs after a failure as well, so a queued write does not depend on the one before it.
        // The slot is reset before sending because a moved-from optional still counts as filled
        // and would be sent again.
        if (n.waiting) {
            std::string next = std::move(*n.waiting);
            n.waiting.reset();
            SendPut(path, n, std::move(next));
        }
    });
}

void RestHostedDatabase::SendCheck() {
    HttpRequest request = Request(HttpMethod::Get, kConnectedPath);
    m_check = m_http.Send(request, [this, request](const HttpResult& result) {
        m_check = 0;
        m_nextCheck = Now() + Seconds(m_settings.pollSeconds);
        if (!Success(result)) return Failed("reach", "the database", Detail(request, result));
        // Any JSON will do: the check asks whether the server answers and does not look at the
        // flag's value.
        if (nlohmann::json::parse(result->body, nullptr, false).is_discarded()) {
            return Failed("reach", "the database", "the answer is not JSON");
        }
        Succeeded();
    });
}

void RestHostedDatabase::Poll() {
    const TimePoint now = Now();
    std::vector<Watcher>& all = watchers();
    bool watching = false;
    bool waitingForConnection = false;
    for (const Watcher& w : all) {
        waitingForConnection = waitingForConnection || w.onConnected;
        if (!w.onValue) continue;
        watching = true;
        Node& node = m_nodes[w.path];
        // One request per path at a time: a path with a write in flight is not read, since the
        // answer could be older than the write.
        if (!node.get && !node.put && now >= node.nextGet) SendGet(w.path, node);
    }
    bool busy = m_check != 0;
    for (const auto& [path, node] : m_nodes) busy = busy || node.get || node.put;
    // Every answer tells whether the server can be reached; the check only asks while nothing
    // else does, so a refused read is not hidden by a check that the server answers.
    if (waitingForConnection && m_connected != true && !busy && !watching && now >= m_nextCheck) SendCheck();

    if (!holding()) {
        // Handlers may add watches; deliver to those present now, by index.
        const size_t count = all.size();
        for (size_t i = 0; i < count; ++i) {
            if (all[i].onConnected) {
                if (!m_connected || all[i].lastConnected == m_connected) continue;
                // Noted before the handler runs. The handler is called through a copy because a
                // watch added inside it can move the vector's storage.
                all[i].lastConnected = m_connected;
                ConnectedHandler handler = all[i].onConnected;
                handler(*m_connected);
                continue;
            }
            if (!all[i].onValue) continue;
            const Node& node = m_nodes[all[i].path];
            if (!node.known) continue;
            // `delivered` is needed beside `last`: a first value that is absent equals an empty
            // `last` and would otherwise never be reported.
            if (all[i].delivered && all[i].last == node.value) continue;
            const bool same = all[i].delivered && SameValue(all[i].last, node.value);
            all[i].delivered = true;
            // Stored even when only the spelling changed, so the next Poll stops at the plain text
            // comparison instead of parsing both again.
            all[i].last = node.value;
            if (same) continue;
            const Value value = node.value;
            ValueHandler handler = all[i].onValue;
            handler(value);
        }
    }
    DropUnwatched();
}

}  // namespace engine
