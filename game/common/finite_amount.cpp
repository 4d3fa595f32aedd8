/*
 * Refuses changes that are not finite and pulls sums and stored values back into the finite range.
 */
#include "game/common/finite_amount.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace game {

bool FiniteAmount::Accept(double change, std::string_view what) {
    if (std::isfinite(change)) return true;
    std::string line = "wallet: refused ";
    // Only NaN and the infinities get here, so the sign settles the rest.
    line.append(what).append(" of ").append(std::isnan(change) ? "nan" : (change > 0 ? "inf" : "-inf"));
    line.append("; amounts stay finite");
    engine::Log::Warning(line);
    return false;
}

// A sum overflowing to infinity is clamped by Held; a NaN sum leaves the held amount.
double FiniteAmount::Add(double held, double change) { return Held(held + change, held); }

double FiniteAmount::Held(double stored, double fallback) {
    if (std::isnan(stored)) return fallback;
    if (stored == std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::max();
    if (stored == -std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::lowest();
    return stored;
}

}  // namespace game
