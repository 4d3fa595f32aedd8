#include "engine/device/random.h"

#include <algorithm>
#include <limits>

namespace engine {

Random::Random(uint64_t seed) : m_engine(seed) {}

void Random::Seed(uint64_t seed) { m_engine.seed(seed); }

// The mappings are our own rather than std's distributions, whose output differs between
// standard libraries; a seed must replay the same game everywhere.
int Random::Range(int lo, int hi) {
    if (lo >= hi) return lo;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo));
    // Rejecting the first 2^64 mod span outputs keeps every result equally likely.
    const uint64_t reject = (std::numeric_limits<uint64_t>::max() - span + 1) % span;
    uint64_t draw = m_engine();
    while (draw < reject) draw = m_engine();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}

float Random::Range(float lo, float hi) {
    const double t = static_cast<double>(Value());
    const double value = static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) * t;
    // Rounding to float can step just past an end; the range is closed, so pull it back.
    return std::clamp(static_cast<float>(value), std::min(lo, hi), std::max(lo, hi));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    constexpr float kSteps = 16777215.0f;
    return static_cast<float>(m_engine() >> 40) / kSteps;
}

}  // namespace engine
