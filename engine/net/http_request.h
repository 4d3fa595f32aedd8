#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put };
const char* HttpMethodName(HttpMethod method);  // "GET", "POST", "PUT"

struct HttpHeader {
    std::string name;
    std::string value;
    bool operator==(const HttpHeader&) const = default;
};

// One request. Every request has both time-outs, so none can keep a caller waiting for ever.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    float connectTimeoutSeconds = 10.0f;
    float totalTimeoutSeconds = 30.0f;
    int maxRedirects = 5;
    // A larger answer fails instead of filling memory.
    size_t maxResponseBytes = 32u * 1024u * 1024u;
};

}  // namespace engine
