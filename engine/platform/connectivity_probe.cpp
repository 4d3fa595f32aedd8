/*
 * Sends one request and boils its result down to a yes or no with an error text, empty when
 * online. The callback captures only `done`, so it does not need the probe to outlive the request.
 */
#include "engine/platform/connectivity_probe.h"

namespace engine {

HttpRequestId ConnectivityProbe::Check(Done done) {
    HttpRequest request;
    request.url = m_settings.probeUrl;
    request.connectTimeoutSeconds = m_settings.probeConnectTimeoutSeconds;
    request.totalTimeoutSeconds = m_settings.probeTotalTimeoutSeconds;
    request.maxRedirects = 3;
    request.maxResponseBytes = 1024u * 1024u;  // only the answer's arrival matters
    return m_http.Send(std::move(request), [done = std::move(done)](const HttpResult& result) {
        if (done) done(result.ok(), result.ok() ? std::string() : result.message());
    });
}

}  // namespace engine
