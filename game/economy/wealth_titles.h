#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace game {

// The wealth title that names a player's lifetime earnings on the stats screen: "Hundredaire"
// below a thousand, then "Thousandaire", "millionaire" ... "centillionaire", one per power of
// a thousand.
class WealthTitles {
public:
    static constexpr size_t kCount = 101;
    static constexpr std::string_view kBelowFirst = "Hundredaire";

    static const std::array<std::string_view, kCount>& Titles();
    // Title i applies above 10^(3+3i) - 1 in doubles, which from 10^18 on is the power itself.
    static const std::array<double, kCount>& Thresholds();

    // A blank and the title of the highest threshold the value exceeds, else "Hundredaire"
    // without a blank (NaN exceeds none). The two tables run in parallel; the shorter decides.
    static std::string TitleOf(double value, std::span<const double> thresholds, std::span<const std::string> titles);
};

}  // namespace game
