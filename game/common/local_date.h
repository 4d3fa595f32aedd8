#pragma once
#include <cstdint>
#include <string_view>

#include "engine/device/clock.h"

namespace game {

// The device's local calendar date, for the features that count days.
struct LocalDate {
    int64_t year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    int weekday = 4;  // 0 Sunday ... 6 Saturday

    static LocalDate Today(const engine::Clock& clock);
    static LocalDate Of(engine::SystemTime local);
    // "Sunday" ... "Saturday", as the English calendar names them.
    std::string_view DayName() const;
};

// The seven English day names, Monday first, as documents key their days.
inline constexpr std::string_view kDayNamesFromMonday[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

}  // namespace game
