/*
 * Scales an amount by the highest table entry it exceeds and adds that entry's unit name.
 */
#include "game/common/unit_table_text.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
const char* FormatOf(Decimals decimals) { return decimals == Decimals::Two ? "n2" : "n0"; }
}  // namespace

std::string UnitTableText::Format(double value, std::span<const double> thresholds, std::span<const double> divisors,
                                  std::span<const std::string> names, Decimals withUnit, Decimals withoutUnit,
                                  const engine::Culture& culture) {
    // Infinity would exceed every finite threshold and pick up a unit, so it leaves here.
    if (!std::isfinite(value)) return engine::FormatNumber(value, "n0", culture);
    const size_t count = std::min({kEntries, thresholds.size(), divisors.size(), names.size()});
    for (size_t i = count; i-- > 0;) {
        // The comparison is strict: with thresholds 1000 and 1000000, exactly 1000000 still takes
        // the entry for 1000.
        if (value > thresholds[i]) {
            std::string text = engine::FormatNumber(value / divisors[i], FormatOf(withUnit), culture);
            text.append(" ").append(names[i]);
            return text;
        }
    }
    return engine::FormatNumber(value, FormatOf(withoutUnit), culture);
}

}  // namespace game
