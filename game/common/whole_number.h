#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// A double cut toward zero to a 32-bit int, the way the game takes "the integer part" of an
// amount. Amounts run far past the int range, so out-of-range values saturate and NaN gives 0
// instead of the undefined behaviour of a plain cast.
inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace game
