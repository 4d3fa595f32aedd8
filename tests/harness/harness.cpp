/*
 * Runs one engine at a time on a temporary folder and lets a test drive it by frames, clicks and a
 * clock moved by hand. Boot builds the engine, the recorder and the scripted platform; Restart and
 * Kill tear these down and boot again, carrying over the folder, the clock's instant and the
 * registered scenes. References taken from the engine, clock, bus or platform before either call
 * dangle after it.
 */
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/app_identity.h"

namespace harness {
namespace {
// The process id keeps test processes running side by side apart, and the counter does so for
// harnesses within one process. A folder left by an earlier process with the same id is removed
// first, so each harness starts empty.
std::filesystem::path MakeTempFolder() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() / ("idle-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}
}  // namespace

engine::PlatformSettings DefaultPlatformSettings() {
    engine::PlatformSettings settings;
    // The shipped tables, so purchases have the game's products and prices and shipped
    // documents read as in the game.
    if (const char* data = std::getenv("IDLE_DATA_DIR"); data && *data) {
        settings.shippedData = data;
    } else {
        // The environment variable wins over the macro of the same name, and an empty value counts
        // as unset.
        const char* source = std::getenv("IDLE_SOURCE_DIR");
        settings.shippedData = std::filesystem::path(source && *source ? source : IDLE_SOURCE_DIR) / "data";
    }
    settings.storeCatalogue = settings.shippedData / "store" / "products.json";
    return settings;
}

engine::SystemTime DefaultStart() {
    engine::SystemTime t;
    engine::ParseIsoTime("2026-01-05T10:00:00Z", t);
    return t;
}

Harness::Harness(Registrar registrar) : m_registrar(std::move(registrar)), m_folder(MakeTempFolder()), m_clockNow(DefaultStart()) {
    Boot();
}

Harness::~Harness() {
    // The recorder goes before the engine whose bus it observes, and the platform goes last
    // because the engine polls it.
    m_recorder.reset();
    m_engine.reset();
    m_platform.reset();
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_folder, ec);
}

void Harness::Boot() {
    auto clock = std::make_unique<engine::ManualClock>(m_clockNow);
    // Taken before ownership moves into the options; the engine owns the clock, so this pointer is
    // good only until the engine is reset.
    m_clock = clock.get();
    engine::EngineOptions options;
    options.dataFolder = m_folder;
    options.clock = std::move(clock);
    m_engine = std::make_unique<engine::Engine>(std::move(options));
    m_engine->GetDevice().SetIdentity("Harness", "Harness Device");
    namespace identity = game::app_identity;
    m_engine->GetDevice().SetApp(
        {std::string(identity::ProductName), std::string(identity::Version), std::string(identity::PackageIdentifier)});
    m_engine->GetDevice().RecordLinksOnly();
    // Seeded on each boot, so draws repeat from run to run and start over after Restart or Kill.
    m_engine->GetDevice().random().Seed(1234);
    // Observes before any scene can load, so a scene's first messages are recorded too. Each boot
    // begins with empty lists.
    m_recorder = std::make_unique<BusRecorder>(m_engine->GetBus());
    m_platform = engine::Platform::CreateScripted(DefaultPlatformSettings());
    m_platform->AttachTo(*m_engine);
    if (m_registrar) m_registrar(m_engine->GetScenes());
    // A fresh engine knows nothing of scenes added through Register, so they are replayed here.
    for (auto& [name, builder] : m_extraScenes) m_engine->GetScenes().Register(name, builder);
}

engine::SaveStore& Harness::store() { return m_engine->GetStore(); }

void Harness::Register(std::string name, engine::SceneManager::Builder builder) {
    m_extraScenes.emplace_back(name, builder);
    m_engine->GetScenes().Register(std::move(name), std::move(builder));
}

void Harness::Load(std::string_view sceneName) {
    // A failed load is reported but does not stop the test, and the frame below still runs.
    EXPECT_TRUE(m_engine->GetScenes().LoadScene(sceneName)) << "scene " << sceneName;
    Step();
}

std::string Harness::SceneName() const { return m_engine->GetScenes().activeSceneName(); }

void Harness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) m_engine->Tick(dt);
}

void Harness::StepSeconds(float seconds, float dt) {
    // The tiny slack keeps rounding in the summed time from costing an extra frame when the span
    // is a whole number of frames. Game time has to move on with the ticks, or the loop does not
    // end.
    const double end = m_engine->GetTime().timeAsDouble() + static_cast<double>(seconds) - 1e-9;
    while (m_engine->GetTime().timeAsDouble() < end) m_engine->Tick(dt);
}

// Asks before each tick and once more after the last, so a predicate that already holds costs no
// frame and one that turns true on the final frame still counts.
bool Harness::StepUntil(const std::function<bool()>& predicate, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        m_engine->Tick(dt);
    }
    return predicate();
}

void Harness::AdvanceClock(double seconds) { m_clock->Advance(std::chrono::duration<double>(seconds)); }

void Harness::Pause() { m_engine->Pause(true); }
void Harness::Resume() { m_engine->Pause(false); }

void Harness::Restart() {
    m_engine->Quit();
    // Read while the engine that owns the clock still exists. The next boot starts its clock here,
    // so earlier AdvanceClock calls are kept.
    m_clockNow = m_clock->UtcNow();
    m_recorder.reset();
    m_engine.reset();
    m_platform.reset();
    Boot();
}

void Harness::Kill() {
    // The folder as it stands now is what a kill leaves; the teardown below may write more.
    std::filesystem::path snapshot = m_folder;
    snapshot += ".killed";
    std::filesystem::remove_all(snapshot);
    std::filesystem::copy(m_folder, snapshot, std::filesystem::copy_options::recursive);
    m_clockNow = m_clock->UtcNow();
    m_recorder.reset();
    m_engine.reset();
    m_platform.reset();
    // Whatever the teardown wrote goes with the old folder; the copy then takes over its path, so
    // dataFolder() stays the same.
    std::filesystem::remove_all(m_folder);
    std::filesystem::rename(snapshot, m_folder);
    Boot();
}

engine::SceneObject* Harness::Find(std::string_view path) const { return m_engine->FindObject(path); }

bool Harness::Click(std::string_view path) {
    engine::SceneObject* object = Find(path);
    if (!object) {
        ADD_FAILURE() << "no object at " << path;
        return false;
    }
    auto* button = object->GetComponent<engine::Button>();
    if (!button) {
        ADD_FAILURE() << "no button at " << path;
        return false;
    }
    if (!button->Click()) {
        ADD_FAILURE() << "button at " << path << " is not clickable";
        return false;
    }
    return true;
}

std::string Harness::Text(std::string_view path) const {
    engine::SceneObject* object = Find(path);
    if (!object) return "<missing>";
    auto* text = object->GetComponent<engine::Text>();
    if (!text) return "<missing>";
    return text->PlainText();
}

// A missing object reads as inactive, so a false result does not show that the path exists.
bool Harness::Active(std::string_view path) const {
    engine::SceneObject* object = Find(path);
    return object && object->activeInHierarchy();
}

}  // namespace harness
