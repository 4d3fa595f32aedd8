#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/device/culture.h"

namespace game {

// The money text: amounts up to 999999 in full with the culture's digit groups, larger ones as
// a short number and a named power of a thousand ("1.23 Million"). No currency sign; callers
// put "$" in front.
//
// Infinite and NaN amounts have no power to name: they are written as the culture formatter
// writes them ("∞", "-∞", "NaN") with no unit, by every variant.
class MoneyText {
public:
    static constexpr size_t kPowerCount = 103;
    struct Parts {
        std::string number;
        std::string unit;  // "" up to 999999, else a blank and the power's name (" Million")
    };

    // Entry k names 1000^k: "Hundred" (never shown), "Thousand", "Million" ... "Uncentillion".
    static const std::array<std::string_view, kPowerCount>& PowerNames();

    // Two decimals unless they would read .00.
    static std::string ForValue(double value, const engine::Culture& culture);
    // As ForValue, but whole numbers up to 999999.
    static std::string ForValueWithoutDecimals(double value, const engine::Culture& culture);
    // The cash display's number and unit: up to 999999 two decimals whenever there is any
    // fraction at all (12.004 shows 12.00).
    static Parts ForDisplay(double value, const engine::Culture& culture);

private:
    static Parts PowerText(double value, const engine::Culture& culture);
};

}  // namespace game
