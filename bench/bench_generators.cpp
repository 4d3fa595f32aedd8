// One frame of "MainScene" with all ten generator cards open, managed and running, the save
// store's commit included: the budget is 50 us. The same for an event world, with its timer, end
// popup, pack and events tab. Also counts the save writes a minute of such play makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "game/economy/generator_script.h"
#include "game/services/spin_handler.h"
#include "game/services/spinner_dg.h"
#include "game/worlds/business_manager_script.h"
#include "game/worlds/exploration_script.h"
#include "game/worlds/exploration_script_new.h"
#include "scenes/register_scenes.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

class ScratchFolder {
public:
    ScratchFolder() {
        static int counter = 0;
        m_path = fs::temp_directory_path() / ("idle-bench-gen-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Sees the entries written in a frame just before the frame's commit (it updates last).
class WriteCounter : public engine::Component, public engine::LateUpdatesEachFrame {
public:
    long writes = 0;
    long commits = 0;

protected:
    void LateUpdate() override {
        const size_t pending = GetStore().pendingCount();
        writes += static_cast<long>(pending);
        commits += pending > 0 ? 1 : 0;
    }
};

// A world on a real save database, every card bought open, managed and running.
struct RunningWorld {
    ScratchFolder folder;
    std::unique_ptr<engine::Engine> engine;

    explicit RunningWorld(const std::string& scene = "MainScene", double cash = 1e15) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::EngineOptions options;
        options.dataFolder = folder.path();
        options.clock = std::make_unique<engine::ManualClock>(std::chrono::system_clock::now());
        engine = std::make_unique<engine::Engine>(std::move(options));
        RegisterAllScenes(engine->GetScenes());
        engine->GetScenes().LoadScene(scene);
        engine->Tick(kFrame);
        engine::MessageBus& bus = engine->GetBus();
        bus.Send("OnIncrementMoney", engine::Payload(cash));
        for (int i = 0; i < 3; ++i) engine->Tick(kFrame);  // the price loops price the unlocks
        engine::SceneObject* row = engine->FindObject("Generators/LandScape");
        for (size_t i = 0; row && i < row->childCount(); ++i) {
            const auto* card = row->Child(i)->GetComponent<game::GeneratorScript>();
            if (!card) continue;
            const std::string code = card->nameString;
            bus.Send("OnUnlocked_Button_" + code, engine::Payload(0));
            bus.Send("OnHireManager" + code, engine::Payload(0));
        }
        // Past the loading overlay and the delayed start-up messages.
        for (int i = 0; i < 600; ++i) engine->Tick(kFrame);
    }

    int RunningCards() const {
        int running = 0;
        engine::SceneObject* row = engine->FindObject("Generators/LandScape");
        for (size_t i = 0; row && i < row->childCount(); ++i) {
            if (auto* card = row->Child(i)->GetComponent<game::GeneratorScript>(); card && card->isActiveGen && card->hasManagerGen)
                ++running;
        }
        return running;
    }
};

void BM_MainSceneFrameTenManagedCards(benchmark::State& state) {
    RunningWorld world;
    if (world.RunningCards() != 10) {
        state.SkipWithError("not every card is open and managed");
        return;
    }
    for (auto _ : state) {
        world.engine->Tick(kFrame);
    }
}
BENCHMARK(BM_MainSceneFrameTenManagedCards)->Unit(benchmark::kMicrosecond);

// The same frame with an exploration under way and its screen open: the countdown runs and
// the street, its cars and the crew move every frame.
void BM_MainSceneFrameExplorationWalking(benchmark::State& state) {
    RunningWorld world;
    engine::SceneObject* object = world.engine->FindObject("Exploration");
    auto* exploration = object ? object->GetComponent<game::ExplorationScriptNew>() : nullptr;
    if (!exploration || world.RunningCards() != 10) {
        state.SkipWithError("no exploration, or not every card is open and managed");
        return;
    }
    exploration->OnShowExplorationPopup();
    exploration->OnSelectExploration();
    exploration->OnStartCommonExploration(2);
    for (int i = 0; i < 10; ++i) world.engine->Tick(kFrame);
    if (!exploration->OnStartTime) {
        state.SkipWithError("the mission did not start");
        return;
    }
    for (auto _ : state) {
        world.engine->Tick(kFrame);
    }
}
BENCHMARK(BM_MainSceneFrameExplorationWalking)->Unit(benchmark::kMicrosecond);

// The same frame with a wheel multiplier counting down and the wheel open: its countdown is
// written every frame into both copies of the popup and the free-spin buttons.
void BM_MainSceneFrameSpinMultiplierRunning(benchmark::State& state) {
    RunningWorld world;
    engine::SceneObject* object = world.engine->FindObject("SpinHandler");
    auto* handler = object ? object->GetComponent<game::SpinHandler>() : nullptr;
    if (!handler || world.RunningCards() != 10) {
        state.SkipWithError("no spin wheel, or not every card is open and managed");
        return;
    }
    world.engine->GetBus().Send("OnStartSpinBtn", engine::Payload(0));
    for (size_t j = 0; j < handler->Rewards.size(); ++j) {
        if (handler->Rewards[j] != "Multiplier") continue;
        world.engine->GetBus().Send(game::OnSpinnerGiveReward, engine::Payload(static_cast<int>(j)));
        break;
    }
    handler->timeEventHolder = 1e7f;  // it must not run out during the runs
    handler->OnShowSpinner();
    for (int i = 0; i < 90; ++i) world.engine->Tick(kFrame);
    if (!handler->startSpinner) {
        state.SkipWithError("no multiplier runs");
        return;
    }
    for (auto _ : state) {
        world.engine->Tick(kFrame);
    }
}
BENCHMARK(BM_MainSceneFrameSpinMultiplierRunning)->Unit(benchmark::kMicrosecond);

void BM_EventWorldFrameTenManagedCards(benchmark::State& state) {
    RunningWorld world("JapanEvent", 1e100);
    if (world.RunningCards() != 10) {
        state.SkipWithError("not every card is open and managed");
        return;
    }
    for (auto _ : state) {
        world.engine->Tick(kFrame);
    }
}
BENCHMARK(BM_EventWorldFrameTenManagedCards)->Unit(benchmark::kMicrosecond);

// "Raverid" with the older screens at work: both old businesses opening (their countdowns are
// written every frame) and the old exploration's job under way with its screen open, the
// ground rising and the grass turning.
void BM_RaveridFrameOldScreensRunning(benchmark::State& state) {
    RunningWorld world("Raverid", 1e15);
    engine::SceneObject* old = world.engine->FindObject("OldBusinessManager");
    auto* businesses = old ? old->GetComponent<game::BusinessManagerScript>() : nullptr;
    engine::SceneObject* object = world.engine->FindObject("Exploration");
    auto* exploration = object ? object->GetComponent<game::ExplorationScript>() : nullptr;
    if (!businesses || !exploration || world.RunningCards() != 10) {
        state.SkipWithError("no old screens, or not every card is open and managed");
        return;
    }
    businesses->OpenBusiness(0);
    businesses->OpenBusiness(1);
    businesses->TimeBusinessUnlock = {1e8f, 1e8f};  // they must not open during the runs
    exploration->OnShowExplorationPopup();
    exploration->OnSelectExploration();
    exploration->OnStartRareExploration();
    for (int i = 0; i < 10; ++i) world.engine->Tick(kFrame);
    if (!exploration->OnStartTime || !businesses->timerLaunch[0] || !businesses->timerLaunch[1]) {
        state.SkipWithError("the job or the openings did not start");
        return;
    }
    for (auto _ : state) {
        world.engine->Tick(kFrame);
    }
}
BENCHMARK(BM_RaveridFrameOldScreensRunning)->Unit(benchmark::kMicrosecond);

// Not a timing: the save writes of one minute of play, reported as counters.
void BM_SaveWritesPerMinute(benchmark::State& state) {
    RunningWorld world;
    auto& counter = world.engine->activeScene()->CreateObject("WriteCounter").AddComponent<WriteCounter>();
    for (auto _ : state) {
        counter.writes = counter.commits = 0;
        for (int i = 0; i < 60 * 60; ++i) world.engine->Tick(kFrame);
    }
    state.counters["writes_per_minute"] = static_cast<double>(counter.writes);
    state.counters["commits_per_minute"] = static_cast<double>(counter.commits);
}
BENCHMARK(BM_SaveWritesPerMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
