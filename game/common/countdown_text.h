#pragma once
#include <string>

namespace game {

// "HH:MM:SS" of a number of seconds taken to the nearest millisecond; each part at least two
// digits. A negative duration writes each nonzero part with its sign ("00:-01:-15"); NaN
// reads as 0.
class CountdownText {
public:
    // Hours of the day (whole days dropped): the generator cards' cycle countdowns.
    static std::string HoursOfDay(float seconds);
    // Total hours, which may pass 24 and take more digits: every other countdown.
    // Takes a double, so a countdown of many days keeps falling by single frames.
    static std::string TotalHours(double seconds);
};

}  // namespace game
