#include "engine/net/http.h"

#include <algorithm>
#include <cctype>

namespace engine {

const char* HttpMethodName(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

std::string HttpResponse::Header(std::string_view name) const {
    auto same = [name](const HttpHeader& h) {
        return h.name.size() == name.size() && std::equal(h.name.begin(), h.name.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    auto it = std::find_if(headers.begin(), headers.end(), same);
    return it == headers.end() ? std::string() : it->value;
}

HttpRequestId IHttp::Get(std::string url, HttpCallback done) {
    HttpRequest request;
    request.url = std::move(url);
    return Send(std::move(request), std::move(done));
}

HttpRequestId IHttp::Post(std::string url, std::string body, std::vector<HttpHeader> headers, HttpCallback done) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return Send(std::move(request), std::move(done));
}

}  // namespace engine
