#pragma once
#include <string>
#include <string_view>

#include "engine/device/clock.h"
#include "engine/net/http_response.h"

namespace engine {

// "device:time" stands for a time service that answers from this computer's clock: a GET of it
// gets {"utc_datetime": "2027-01-05T10:00:00.000+00:00"} with status 200, as a public time
// service would answer. Only the bare address is one; a query is not taken.
class DeviceTime {
public:
    static constexpr std::string_view kAddress = "device:time";
    static bool Is(std::string_view url) { return url == kAddress; }
    // The answer to a request of the address at `now` (UTC); a POST is refused.
    static HttpResult Answer(const HttpRequest& request, SystemTime now);
    // "2027-01-05T10:00:00.000+00:00"
    static std::string Text(SystemTime now);
};

}  // namespace engine
