#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/clock.h"
#include "engine/device/culture.h"

namespace game {

// A local date and time as the culture writes its general form: en-US "M/d/yyyy h:mm:ss tt",
// de-DE "dd.MM.yyyy HH:mm:ss", anything else the invariant "MM/dd/yyyy HH:mm:ss". The daily
// counters store their last reset this way.
class GeneralDateText {
public:
    // The culture's pattern, in .NET's custom-format letters.
    static std::string_view PatternOf(const engine::Culture& culture);
    static constexpr std::string_view kInvariantPattern = "MM/dd/yyyy HH:mm:ss";

    // `local` is a wall-clock time on the scale of Clock::LocalNow; years 1 to 9999.
    static std::string Write(engine::SystemTime local, const engine::Culture& culture);
    // The same letters in a pattern of the caller's ("yyyy_MM_dd_hh_mm_ss_tt"); "tt" is the
    // culture's AM/PM designator.
    static std::string Format(engine::SystemTime local, std::string_view pattern, const engine::Culture& culture);
    static std::string Now(const engine::Clock& clock, const engine::Culture& culture);
    // The culture's form first, then the invariant one; nullopt for anything else (a date that
    // does not exist, a stray character, a missing part).
    static std::optional<engine::SystemTime> Parse(std::string_view text, const engine::Culture& culture);
    // Whole days from the date to the clock's local now, truncated toward zero (a date in the
    // future gives 0 or less); nullopt when the text does not parse.
    static std::optional<int64_t> WholeDaysSince(std::string_view text, const engine::Clock& clock, const engine::Culture& culture);
};

}  // namespace game
