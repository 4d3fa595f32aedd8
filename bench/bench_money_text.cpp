// The money text is built for every price and payout label; budget 1 us a call (median) for
// GetStringForValue over amounts spread evenly in magnitude from 1 to 1e300.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/economy/money_manager.h"

namespace {

std::vector<double> Amounts() {
    std::mt19937_64 random(20260105);
    std::uniform_real_distribution<double> exponent(0.0, 300.0);
    std::uniform_real_distribution<double> cents(0.0, 1.0);
    std::vector<double> amounts;
    for (int i = 0; i < 4096; ++i) {
        // Small amounts often carry cents; large ones never do.
        double value = std::pow(10.0, exponent(random));
        if (value < 1e6) value = std::floor(value) + std::round(cents(random) * 100.0) / 100.0;
        amounts.push_back(value);
    }
    return amounts;
}

void BM_GetStringForValue(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene scene(engine, "Bench");
    auto& wallet = scene.CreateObject("Managers").AddChild("MoneyManager").AddComponent<game::MoneyManager>();
    const std::vector<double> amounts = Amounts();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(wallet.GetStringForValue(amounts[next]));
        next = (next + 1) % amounts.size();
    }
}
BENCHMARK(BM_GetStringForValue)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
