// Frame-loop and bus costs: the budgets are 200 ns for a delay-0 send to three listeners
// and 20 us for a frame of an empty scene with 1,000 updating components.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

// Measures two basic engine costs apart from any game code. The first benchmark uses a bare
// message bus with no engine around it, and the second a full engine ticking a scene of trivial
// components. In both the work done per call is a single addition, so the figures are close to the
// pure cost of dispatch.
void BM_SendToThreeListeners(benchmark::State& state) {
    engine::MessageBus bus;
    double sum = 0;
    auto a = bus.Listen("OnIncrementMoney", [&](const engine::Payload& p) { sum += p.AsDouble().value_or(0); });
    auto b = bus.Listen("OnIncrementMoney", [&](const engine::Payload& p) { sum += p.AsDouble().value_or(0); });
    auto c = bus.Listen("OnIncrementMoney", [&](const engine::Payload& p) { sum += p.AsDouble().value_or(0); });
    // Listens to another name, so a send that reached it would cost more than the three calls
    // meant to be timed.
    auto other = bus.Listen("OnDicrementMoney", [&](const engine::Payload&) { sum -= 1; });
    for (auto _ : state) {
        // Each send adds 1.5 in three listeners, so sum grows by 4.5 an iteration.
        bus.Send("OnIncrementMoney", 1.5);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SendToThreeListeners);

class Counter : public engine::Component, public engine::UpdatesEachFrame {
public:
    void Update() override { ++m_frames; }

private:
    long m_frames = 0;
};

void BM_TickThousandUpdaters(benchmark::State& state) {
    engine::Engine engine;
    engine.GetScenes().Register("Bench", [](engine::Scene& scene) {
        // 100 groups of 10 children give the 1,000 updaters; the groups themselves carry no
        // Counter.
        for (int i = 0; i < 100; ++i) {
            auto& group = scene.CreateObject("Group" + std::to_string(i));
            for (int k = 0; k < 10; ++k) group.AddChild("Item" + std::to_string(k)).AddComponent<Counter>();
        }
    });
    engine.GetScenes().LoadScene("Bench");
    // Takes the new scene's first frame, with its start-up work, out of the timing.
    engine.Tick(1.0f / 60.0f);
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TickThousandUpdaters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
