// What a frame and a scene build cost as a scene grows: a world of idle UI elements (rects,
// images, texts, buttons, half of them under an inactive panel) with ten updating components,
// at 500 and at 50,000 idle components; and the build of "MainScene" and of the large world.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/register_scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Counter : public engine::Component, public engine::UpdatesEachFrame {
protected:
    void Update() override { ++m_frames; }

private:
    long m_frames = 0;
};

// Four idle components an element; every other block of elements sits under an inactive panel.
void BuildIdleWorld(engine::Scene& scene, int idleComponents) {
    auto& canvas = scene.CreateObject("Canvas");
    const int elements = idleComponents / 4;
    constexpr int kPerPanel = 100;
    engine::SceneObject* panel = nullptr;
    for (int i = 0; i < elements; ++i) {
        if (i % kPerPanel == 0) {
            panel = &canvas.AddChild("Panel" + std::to_string(i / kPerPanel));
            panel->SetActive((i / kPerPanel) % 2 == 0);
        }
        auto& element = panel->AddChild("Element" + std::to_string(i));
        element.AddComponent<engine::RectTransform>().Place({0.0f, 0.0f}, {0.0f, static_cast<float>(i % kPerPanel) * 40.0f},
                                                            {200.0f, 36.0f});
        element.AddComponent<engine::Image>();
        element.AddComponent<engine::Text>().SetText("Element " + std::to_string(i));
        element.AddComponent<engine::Button>();
    }
    auto& workers = scene.CreateObject("Workers");
    for (int i = 0; i < 10; ++i) workers.AddChild("Worker" + std::to_string(i)).AddComponent<Counter>();
}

void BM_IdleWorldFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const int idle = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine.GetScenes().Register("Idle", [idle](engine::Scene& scene) { BuildIdleWorld(scene, idle); });
    engine.GetScenes().LoadScene("Idle");
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    for (auto _ : state) engine.Tick(kFrame);
    state.counters["update_visits"] = static_cast<double>(engine.lastFrameVisits().update);
}
BENCHMARK(BM_IdleWorldFrame)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A scene change into the world: its builder, then the frame that wakes, enables and starts it.
void BM_BuildIdleWorld(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const int idle = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine.GetScenes().Register("Idle", [idle](engine::Scene& scene) { BuildIdleWorld(scene, idle); });
    engine.GetScenes().Register("Empty", [](engine::Scene&) {});
    for (auto _ : state) {
        engine.GetScenes().LoadScene("Idle");
        engine.Tick(kFrame);
        state.PauseTiming();
        engine.GetScenes().LoadScene("Empty");
        engine.Tick(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildIdleWorld)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_BuildMainScene(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine engine;
    RegisterAllScenes(engine.GetScenes());
    engine.GetScenes().Register("Empty", [](engine::Scene&) {});
    size_t components = 0;
    for (auto _ : state) {
        engine.GetScenes().LoadScene("MainScene");
        engine.Tick(kFrame);
        state.PauseTiming();
        components = 0;
        std::vector<engine::Component*> all;
        for (const auto& root : engine.activeScene()->roots()) root->GetComponentsInChildren(all, true);
        components = all.size();
        engine.GetScenes().LoadScene("Empty");
        engine.Tick(kFrame);
        state.ResumeTiming();
    }
    state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_BuildMainScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
