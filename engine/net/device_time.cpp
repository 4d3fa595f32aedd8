/*
 * Builds the answer a web time service would give out of the moment the caller passes in, so no
 * clock is read here and nothing goes over the network.
 */
#include "engine/net/device_time.h"

#include <chrono>

#include "engine/net/json.h"

namespace engine {

std::string DeviceTime::Text(SystemTime now) {
    // Whole milliseconds, so the text always has its fraction, as time services write it.
    const SystemTime ms = std::chrono::floor<std::chrono::milliseconds>(now);
    std::string text = FormatIsoTime(ms);
    // The fraction goes in before the last character, the "Z": "10:00:00Z" becomes
    // "10:00:00.000Z", and the steps below make that "10:00:00.000+00:00".
    if (text.find('.') == std::string::npos) text.insert(text.size() - 1, ".000");
    text.pop_back();  // the "Z"
    return text + "+00:00";
}

HttpResult DeviceTime::Answer(const HttpRequest& request, SystemTime now) {
    if (request.method != HttpMethod::Get) {
        return HttpResult::Fail(std::string(HttpMethodName(request.method)) + " " + request.url + ": only GET reads the device clock");
    }
    HttpResponse response;
    response.status = 200;
    response.url = request.url;
    response.headers.push_back({"Content-Type", "application/json"});
    Json body = Json::object();
    body["utc_datetime"] = Text(now);
    response.body = body.dump();
    return response;
}

}  // namespace engine
