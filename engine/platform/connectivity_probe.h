#pragma once
#include <functional>
#include <string>

#include "engine/net/http.h"
#include "engine/platform/platform_settings.h"

namespace engine {

// Is the device online? One GET of the address in the settings: online when it finished with no
// error. Every failure counts as offline, a time-out included, and it always answers.
class ConnectivityProbe {
public:
    using Done = std::function<void(bool online, const std::string& error)>;

    // Reads the settings at every check, so a changed address applies to the next one.
    ConnectivityProbe(IHttp& http, const PlatformSettings& settings) : m_http(http), m_settings(settings) {}

    HttpRequestId Check(Done done);
    void Cancel(HttpRequestId id) { m_http.Cancel(id); }

private:
    IHttp& m_http;
    const PlatformSettings& m_settings;
};

}  // namespace engine
