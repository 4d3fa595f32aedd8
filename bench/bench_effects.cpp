// The cosmetic layer's per-frame and per-spawn costs: one ticker frame with the visible pair
// moving (its width measured once per line), and one spawn from a warm pool of 32 bursts
// (handed out, played, given back). Budgets: 2 us and 20 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shell/game_object_util.h"
#include "game/shell/recycle_game_object.h"
#include "game/shell/scroll.h"

namespace {

// Times two cosmetic jobs on a real engine. Each benchmark hands its own scene builder to Boot and
// gets back an engine whose scene is already loaded and started, so the timed loops see steady
// work. The ticker benchmark times whole frames, while the spawn benchmark ticks only to settle
// its pool and then times direct calls, checking at the end that the pool kept its size.
constexpr float kFrame = 1.0f / 60.0f;

// Two ticks run before the engine is returned, so that the scene's start-up falls outside the
// timed loops.
std::unique_ptr<engine::Engine> Boot(const std::function<void(engine::Scene&)>& build) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    auto engine = std::make_unique<engine::Engine>();
    engine->GetScenes().Register("Bench", build);
    engine->GetScenes().LoadScene("Bench");
    engine->Tick(kFrame);
    engine->Tick(kFrame);
    return engine;
}

engine::Text& LineCopy(engine::SceneObject& strip, std::string name) {
    engine::SceneObject& o = strip.AddChild(std::move(name));
    o.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {-400.0f, 0.0f}, {4000.0f, 24.0f});
    // Both copies carry the same text, ten businesses with a sprite tag in each, so markup is part
    // of the measured line.
    std::string line;
    for (int i = 0; i < 10; ++i) line += "Business " + std::to_string(i) + " $1.25 Million <sprite name=PriceUp> ";
    return o.AddComponent<engine::Text>(line);
}

void BM_TickerFrame(benchmark::State& state) {
    auto engine = Boot([](engine::Scene& s) {
        engine::SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& strip = canvas.AddChild("Strip");
        strip.AddComponent<engine::RectTransform>().Place({0.5f, 0.0f}, {}, {800.0f, 24.0f});
        auto& scroll = s.CreateObject("Ticker").AddComponent<game::Scroll>();
        scroll.tinkerText1 = LineCopy(strip, "One").GetHandle<engine::Text>();
        scroll.tinkerText2 = LineCopy(strip, "Two").GetHandle<engine::Text>();
    });
    for (auto _ : state) engine->Tick(kFrame);
}
BENCHMARK(BM_TickerFrame)->Unit(benchmark::kMicrosecond);

void BM_SpawnFromWarmPool(benchmark::State& state) {
    auto engine = Boot([](engine::Scene& s) { s.CreateObject("Canvas").AddComponent<engine::Canvas>(); });
    const engine::TemplateRef burst = engine::ObjectTemplate::Make("Burst", [](engine::SceneObject& o) {
        o.AddComponent<engine::RectTransform>();
        engine::ParticleSystem::Settings settings;
        settings.lifetime = 0.1f;
        o.AddComponent<engine::ParticleSystem>(settings);
        o.AddComponent<game::RecycleGameObject>();
    });
    // 32 instances, all ended and back in the pool.
    for (int i = 0; i < 32; ++i) game::GameObjectUtil::Instantiate(*engine, burst, {100.0f, 100.0f, 0.0f});
    // Twenty frames of 1/60 s make about 0.33 s, over three times the 0.1 s lifetime.
    for (int i = 0; i < 20; ++i) engine->Tick(kFrame);
    float x = 0.0f;
    for (auto _ : state) {
        engine::SceneObject* spawned = game::GameObjectUtil::Instantiate(*engine, burst, {x, 200.0f, 0.0f});
        // Giving the burst back within the iteration keeps one instance out at a time, so 32 are
        // enough however long the loop runs.
        game::GameObjectUtil::Destroy(*spawned);
        // The test comes before the step, so x runs 0, 1, 2 up to 1001 and then returns to 0.
        x = x > 1000.0f ? 0.0f : x + 1.0f;
    }
    // A 33rd child would mean that the loop had also timed the making of an object, not reuse
    // alone.
    if (engine->FindObject("Canvas/BurstObjectPool")->childCount() != 32) state.SkipWithError("the pool grew");
}
BENCHMARK(BM_SpawnFromWarmPool)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
