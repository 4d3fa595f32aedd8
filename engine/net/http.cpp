/*
 * Holds the parts of the HTTP layer that do not depend on how requests are carried. Get, Post and
 * Put only fill in an HttpRequest and pass it to the virtual Send, so the implementing class
 * decides how the transfer runs and when the callback is called. AnswerDeviceTime is there for
 * such a class to call, and needs the device clock to be set first.
 */
#include "engine/net/http.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/net/device_time.h"

namespace engine {

const char* HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        // Get shares the final return, which also covers a value outside the enum.
        case HttpMethod::Get: break;
    }
    return "GET";
}

std::string EscapeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // A plain char may be negative, which std::isalnum does not accept and which would make
        // the shift below index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High half first: a space, 0x20, becomes "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string HttpResponse::Header(std::string_view name) const {
    auto same = [name](const HttpHeader& h) {
        // The sizes must match first, because std::equal reads as many characters from name as
        // h.name has.
        return h.name.size() == name.size() && std::equal(h.name.begin(), h.name.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    auto it = std::find_if(headers.begin(), headers.end(), same);
    return it == headers.end() ? std::string() : it->value;
}

HttpResult IHttp::AnswerDeviceTime(const HttpRequest& request) {
    if (!m_deviceNow) return HttpResult::Fail(std::string(HttpMethodName(request.method)) + " " + request.url + ": no device clock");
    if (!m_deviceTimeLogged) {
        Log::Info("time service: device:time answers from this computer's clock");
        m_deviceTimeLogged = true;
    }
    return DeviceTime::Answer(request, m_deviceNow());
}

HttpRequestId IHttp::Get(std::string url, HttpCallback done) {
    HttpRequest request;
    request.url = std::move(url);
    return Send(std::move(request), std::move(done));
}

namespace {
HttpRequest WithBody(HttpMethod method, std::string url, std::string body, std::vector<HttpHeader> headers) {
    // Time-outs, redirect limit and size limit keep their HttpRequest defaults; a caller who needs
    // others calls Send directly.
    HttpRequest request;
    request.method = method;
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return request;
}
}  // namespace

HttpRequestId IHttp::Post(std::string url, std::string body, std::vector<HttpHeader> headers, HttpCallback done) {
    return Send(WithBody(HttpMethod::Post, std::move(url), std::move(body), std::move(headers)), std::move(done));
}

HttpRequestId IHttp::Put(std::string url, std::string body, std::vector<HttpHeader> headers, HttpCallback done) {
    return Send(WithBody(HttpMethod::Put, std::move(url), std::move(body), std::move(headers)), std::move(done));
}

}  // namespace engine
