#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The injectable random source: ints in [lo, hi) (lo when the range is empty), floats in
// [lo, hi]. The same seed gives the same sequence on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0x1d1e5eedULL);
    void Seed(uint64_t seed);
    int Range(int lo, int hi);
    float Range(float lo, float hi);
    // [0, 1]
    float Value();

private:
    std::mt19937_64 m_engine;
};

}  // namespace engine
