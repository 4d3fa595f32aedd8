#pragma once
#include <span>
#include <string>

#include "engine/device/culture.h"

namespace game {

enum class Decimals { None, Two };

// The scene-table text: three parallel tables of thresholds (ascending), divisors and unit
// names. A value above threshold i (the highest such i of the first 100) is written divided by
// divisor i and followed by a blank and name i; a value above none is written whole.
// Non-finite values are written as the culture formatter writes them, with no unit.
class UnitTableText {
public:
    // Only these many entries are consulted; shorter tables are searched as far as they go.
    static constexpr size_t kEntries = 100;

    static std::string Format(double value, std::span<const double> thresholds, std::span<const double> divisors,
                              std::span<const std::string> names, Decimals withUnit, Decimals withoutUnit, const engine::Culture& culture);
};

}  // namespace game
