#pragma once
#include <span>
#include <string_view>

namespace game {

// What a video watched to the end sends back, chosen by its ad name.
struct AdReply {
    std::string_view adName;
    std::string_view message;
    int payload = 0;
    float delay = 1.0f;
    // The parameter of the analytics event "FinishWatchingAds".
    std::string_view label;
    // The ad boost's row: tutorial step 11 is shown and closed after the reply.
    bool startsAdBoost = false;
};

// The ad names the features request videos under (the boost's "admultiplier" last).
std::span<const AdReply> AdReplies();
// The row of that name, compared exactly; any name without a row of its own gets the boost's.
const AdReply& AdReplyFor(std::string_view adName);

}  // namespace game
