#pragma once
#include <memory>

#include "engine/net/http.h"

namespace engine {

// HTTP over libcurl's multi interface: Send only queues, Poll moves every transfer on without
// blocking and answers the finished ones. Only http and https are spoken, also after redirects.
class HttpClient : public IHttp {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCallback done) override;
    void Cancel(HttpRequestId id) override;
    void Poll() override;
    size_t pendingCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
