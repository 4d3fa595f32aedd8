#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace game {

// The weekend-deal document, read defensively: it comes from outside. A document with a field
// missing or of the wrong type, an amount that is not a finite number of 0 or more, a "Time"
// that is not above 0, an address that is not http, https or file:, or a version that could not
// name a file is refused whole, with the field named.
struct DealDocument {
    struct Slot {
        std::string name;
        double amount = 0.0;
        std::string iconUrl;
    };
    struct Day {
        std::array<Slot, 4> slots;  // cash, diamonds, profit multiplier, time warp in days
        float time = 0.0f;
        std::string iapId;
    };

    std::string version;
    // The lower-case text of each "DayToShow" member, as the log shows it.
    std::map<std::string, std::string> dayToShow;
    std::map<std::string, Day> days;

    static engine::Result<DealDocument> Parse(std::string_view text);
    // A day runs a deal when its "DayToShow" member reads "true"; a missing day does not.
    bool Enabled(const std::string& day) const;
    const Day* DayDeal(const std::string& day) const;

    // A version names icon files: 1 to 64 of letters, digits, '.', '_', '-', and not "." or "..".
    static bool IsValidVersion(std::string_view version);
    // Documents and icons come only from http, https or the shipped file: folder.
    static bool IsAllowedAddress(std::string_view url);
};

}  // namespace game
