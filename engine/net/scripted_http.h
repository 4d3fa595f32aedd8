#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/http.h"

namespace engine {

// HTTP for tests and script mode: answers by exact address (or, when that has no answer, by
// the address without its query), at the next Poll (never inside
// Send), like the real client. An address without an answer is refused, except a "file:" one,
// which reads the shipped file, and "device:time", which reads the device clock, as the real
// client does.
class ScriptedHttp : public IHttp {
public:
    using Handler = std::function<HttpResult(const HttpRequest&)>;

    // Every request to `url` gets this answer (status 200 unless given).
    void Answer(const std::string& url, std::string body, int status = 200, std::vector<HttpHeader> headers = {});
    void Fail(const std::string& url, std::string message);
    // Answers as the real client does when the total time-out passes.
    void TimeOut(const std::string& url);
    void Respond(const std::string& url, Handler handler);
    // Requests to `url` wait unanswered until Release (to watch a caller while it waits).
    void Hold(const std::string& url);
    void Release(const std::string& url);
    void Forget(const std::string& url);

    HttpRequestId Send(HttpRequest request, HttpCallback done) override;
    void Cancel(HttpRequestId id) override;
    void Poll() override;
    size_t pendingCount() const override { return m_pending.size(); }

    // The last kRequestLogSize requests sent, oldest first, cancelled ones included. The log is
    // bounded because a long headless run sends a connectivity probe every few seconds.
    static constexpr size_t kRequestLogSize = 256;
    const std::deque<HttpRequest>& requests() const { return m_requests; }
    // Every request ever sent to `url`, also those the log has dropped.
    size_t RequestCount(const std::string& url) const;
    // The requests sent since the last call (at most the log's size), oldest first.
    std::vector<HttpRequest> TakeRequests();

private:
    struct Pending {
        HttpRequest request;
        HttpCallback done;
    };
    HttpResult AnswerFor(const HttpRequest& request);

    std::map<std::string, Handler> m_handlers;
    std::map<std::string, bool> m_held;
    std::map<HttpRequestId, Pending> m_pending;
    std::deque<HttpRequest> m_requests;
    std::map<std::string, size_t> m_sentTo;
    size_t m_sent = 0;
    size_t m_taken = 0;
    HttpRequestId m_nextId = 1;
};

}  // namespace engine
