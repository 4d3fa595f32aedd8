/*
 * Derives a calendar date and weekday from a local wall-clock time by counting whole days since
 * 1970-01-01.
 */
#include "game/common/local_date.h"

#include <chrono>

namespace game {

LocalDate LocalDate::Today(const engine::Clock& clock) { return Of(clock.LocalNow()); }

LocalDate LocalDate::Of(engine::SystemTime local) {
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count();
    int64_t days = seconds / 86400;
    // Rounds down before 1970: -1 second belongs to day -1, not day 0.
    if (seconds % 86400 < 0) --days;
    LocalDate date;
    engine::CivilFromDays(days, date.year, date.month, date.day);
    // 1970-01-01 was a Thursday.
    date.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);
    return date;
}

std::string_view LocalDate::DayName() const {
    static constexpr std::string_view kNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The field is public, so a value outside 0 to 6 falls back to Sunday.
    return kNames[weekday >= 0 && weekday < 7 ? weekday : 0];
}

}  // namespace game
