/*
 * Plays the part of the network from a table of handlers keyed by address. Send only queues a
 * request under a fresh id and logs a copy; Poll later picks the requests whose address is not
 * held, finds a handler for each and calls back with its result. Answer, Fail and TimeOut all
 * store a handler through Respond, so the last one set for an address wins, and it is looked up at
 * Poll, not at Send.
 */
#include "engine/net/scripted_http.h"

#include <algorithm>
#include <cmath>

#include "engine/net/device_time.h"
#include "engine/net/file_url.h"

namespace engine {
namespace {
std::string What(const HttpRequest& r) { return std::string(HttpMethodName(r.method)) + " " + r.url + ": "; }
// Documents carry a cache-busting query; a script answers the address without it.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }
}  // namespace

void ScriptedHttp::Answer(const std::string& url, std::string body, int status, std::vector<HttpHeader> headers) {
    Respond(url, [body = std::move(body), status, headers = std::move(headers)](const HttpRequest& r) -> HttpResult {
        if (status >= 400) return HttpResult::Fail(What(r) + "HTTP " + std::to_string(status));
        HttpResponse response;
        response.status = status;
        response.body = body;
        response.headers = headers;
        response.url = r.url;
        return response;
    });
}

void ScriptedHttp::Fail(const std::string& url, std::string message) {
    Respond(url, [message = std::move(message)](const HttpRequest& r) -> HttpResult { return HttpResult::Fail(What(r) + message); });
}

void ScriptedHttp::TimeOut(const std::string& url) {
    Respond(url, [](const HttpRequest& r) -> HttpResult {
        // The message counts in milliseconds: a total time-out of 2.5 seconds reads as 2500.
        // Rounding keeps a float just below a whole millisecond from losing one.
        const long ms = std::lround(static_cast<double>(r.totalTimeoutSeconds) * 1000.0);
        return HttpResult::Fail(What(r) + "Operation timed out after " + std::to_string(ms) + " milliseconds");
    });
}

void ScriptedHttp::Respond(const std::string& url, Handler handler) { m_handlers[url] = std::move(handler); }

// Being in the map is what holds an address; the stored value is never read, so Release erases the
// entry.
void ScriptedHttp::Hold(const std::string& url) { m_held[url] = true; }
void ScriptedHttp::Release(const std::string& url) { m_held.erase(url); }

void ScriptedHttp::Forget(const std::string& url) {
    m_handlers.erase(url);
    m_held.erase(url);
}

HttpRequestId ScriptedHttp::Send(HttpRequest request, HttpCallback done) {
    const HttpRequestId id = m_nextId++;
    ++m_sentTo[request.url];
    ++m_sent;
    if (m_requests.size() == kRequestLogSize) m_requests.pop_front();
    m_requests.push_back(request);
    m_pending.emplace(id, Pending{std::move(request), std::move(done)});
    return id;
}

void ScriptedHttp::Cancel(HttpRequestId id) { m_pending.erase(id); }

void ScriptedHttp::Poll() {
    // Only requests already waiting when the poll starts; one sent from a callback waits a poll.
    std::vector<HttpRequestId> due;
    for (const auto& [id, p] : m_pending) {
        // A hold on the bare address also stops requests that carry a query; after Release they go
        // out at the next Poll.
        if (!m_held.count(p.request.url) && !m_held.count(WithoutQuery(p.request.url))) due.push_back(id);
    }
    for (HttpRequestId id : due) {
        auto it = m_pending.find(id);
        if (it == m_pending.end()) continue;  // cancelled by an earlier callback
        // Taken out of the queue before the callback runs, so the callback may Send or Cancel
        // without touching this entry.
        Pending p = std::move(it->second);
        m_pending.erase(it);
        const HttpResult result = AnswerFor(p.request);
        if (p.done) p.done(result);
    }
}

HttpResult ScriptedHttp::AnswerFor(const HttpRequest& request) {
    auto it = m_handlers.find(request.url);
    if (it == m_handlers.end()) it = m_handlers.find(WithoutQuery(request.url));
    if (it == m_handlers.end()) {
        // The computer's clock, as the real client answers it, unless a script answers instead.
        if (DeviceTime::Is(request.url)) return AnswerDeviceTime(request);
        // Shipped documents are served as the real client serves them.
        if (FileUrl::Is(request.url)) return FileUrl::Read(request.url, fileRoot(), request.maxResponseBytes);
        return HttpResult::Fail(What(request) + "Connection refused (no scripted answer)");
    }
    return it->second(request);
}

std::vector<HttpRequest> ScriptedHttp::TakeRequests() {
    // With 300 sent since the last call and 256 kept, 256 come back and the oldest 44 are lost;
    // the difference alone would reach before the log's start.
    const size_t fresh = std::min(m_sent - m_taken, m_requests.size());
    m_taken = m_sent;
    return {m_requests.end() - static_cast<std::ptrdiff_t>(fresh), m_requests.end()};
}

size_t ScriptedHttp::RequestCount(const std::string& url) const {
    // Counted by the full address as sent, query included, unlike the handler lookup.
    auto it = m_sentTo.find(url);
    return it == m_sentTo.end() ? 0 : it->second;
}

}  // namespace engine
