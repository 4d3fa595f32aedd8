#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/clock.h"
#include "engine/net/http_request.h"
#include "engine/net/http_response.h"

namespace engine {

using HttpRequestId = uint64_t;

// HTTP as the game sees it. Callbacks run inside Poll, on the thread that polls (the main
// thread), never inside Send; every request that is not cancelled gets exactly one answer.
// Percent-escapes everything but letters, digits and "-._~", for one value of a query.
std::string EscapeQueryValue(std::string_view value);

class IHttp {
public:
    virtual ~IHttp() = default;

    virtual HttpRequestId Send(HttpRequest request, HttpCallback done) = 0;
    // Drops a pending request; its callback never runs. Unknown ids are ignored.
    virtual void Cancel(HttpRequestId id) = 0;
    // Moves the transfers on and runs the callbacks of those that finished; once a frame.
    virtual void Poll() = 0;
    virtual size_t pendingCount() const = 0;

    HttpRequestId Get(std::string url, HttpCallback done);
    HttpRequestId Post(std::string url, std::string body, std::vector<HttpHeader> headers, HttpCallback done);
    // Replaces the document at `url` with `body`.
    HttpRequestId Put(std::string url, std::string body, std::vector<HttpHeader> headers, HttpCallback done);

    // Where "file:" addresses point (the shipped data folder); unset, they fail.
    void SetFileRoot(std::filesystem::path root) { m_fileRoot = std::move(root); }
    const std::filesystem::path& fileRoot() const { return m_fileRoot; }

    // What "device:time" reads (the device clock's UTC now); unset, that address fails.
    void SetDeviceClock(std::function<SystemTime()> utcNow) { m_deviceNow = std::move(utcNow); }

protected:
    // The answer to a "device:time" request, read from the device clock now. The first one of
    // a client logs that the time comes from this computer.
    HttpResult AnswerDeviceTime(const HttpRequest& request);

private:
    std::filesystem::path m_fileRoot;
    std::function<SystemTime()> m_deviceNow;
    bool m_deviceTimeLogged = false;
};

}  // namespace engine
