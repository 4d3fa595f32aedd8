#pragma once
#include <string>

namespace game {

// The payload of "OnSetCustomNotification": a reminder text and when it is due, in seconds.
struct CustomNotification {
    std::string NotificationMessage;
    float NotificationTime = 0.0f;
};

}  // namespace game
