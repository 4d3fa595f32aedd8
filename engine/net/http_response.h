#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/net/http_request.h"

namespace engine {

struct HttpResponse {
    int status = 0;
    std::vector<HttpHeader> headers;
    std::string body;
    // Where the answer came from, after redirects.
    std::string url;

    // The first header of that name, compared without case; empty when absent.
    std::string Header(std::string_view name) const;
};

// A transport failure, a refusal, a time-out, too many redirects or an HTTP status of 400 and
// above are all failures, with a message naming the method and address.
using HttpResult = Result<HttpResponse>;
using HttpCallback = std::function<void(const HttpResult&)>;

}  // namespace engine
