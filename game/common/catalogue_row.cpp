/*
 * Turns a catalogue row's numeric target code into the name the shops compare, yielding an empty
 * string for whatever it cannot resolve.
 */
#include "game/common/catalogue_row.h"

#include <cmath>
#include <cstddef>

namespace game {
namespace {

// The generator code at a position, or "" when the world has no generator there.
std::string CodeAt(double position, const std::vector<std::string>& genCodes) {
    if (position < 0.0 || position >= static_cast<double>(genCodes.size())) return {};
    return genCodes[static_cast<size_t>(position)];
}

}  // namespace

std::string CatalogueTargetName(double code, const std::vector<std::string>& genCodes, LevelTargets levels) {
    if (code == 20.0) return std::string(catalogue_targets::All);
    if (code == 22.0) return std::string(catalogue_targets::Investor);
    // Drops fractions, and NaN since it equals nothing, before a code becomes an index.
    if (code != std::floor(code)) return {};
    // Code 6 gives position 3.
    if (code >= 0.0 && code <= 18.0 && std::fmod(code, 2.0) == 0.0) return CodeAt(code / 2.0, genCodes);
    if (levels == LevelTargets::Named && code >= 30.0 && code <= 39.0) {
        std::string target = CodeAt(code - 30.0, genCodes);
        // A missing generator stays empty instead of becoming a bare suffix.
        if (!target.empty()) target += catalogue_targets::LevelSuffix;
        return target;
    }
    return {};
}

}  // namespace game
