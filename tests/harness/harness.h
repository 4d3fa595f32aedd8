#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/device/clock.h"
#include "engine/platform/platform.h"
#include "harness/bus_recorder.h"

namespace harness {

// Boots the engine headless on a temporary data folder with a manual clock, loads scenes by
// name, steps frames and reads what the player would see.
class Harness {
public:
    using Registrar = std::function<void(engine::SceneManager&)>;
    static constexpr float kFrame = 1.0f / 60.0f;

    // `registrar` registers the scenes (the game's own, or test scenes); it runs on every boot.
    explicit Harness(Registrar registrar = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Engine& engine() { return *m_engine; }
    engine::ManualClock& clock() { return *m_clock; }
    BusRecorder& bus() { return *m_recorder; }
    // Scripted HTTP (online) and scripted ad networks whose videos complete unless told otherwise.
    engine::Platform& platform() { return *m_platform; }
    engine::SaveStore& store();
    const std::filesystem::path& dataFolder() const { return m_folder; }

    void Register(std::string name, engine::SceneManager::Builder builder);
    // Loads a scene and runs one frame, so it is live and started.
    void Load(std::string_view sceneName);
    std::string SceneName() const;

    void Step(int frames = 1, float dt = kFrame);
    // Steps whole frames of `dt` until at least `seconds` of game time have passed.
    void StepSeconds(float seconds, float dt = kFrame);
    // Steps until the predicate holds; false after `maxFrames`.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 10000, float dt = kFrame);
    // Moves the device clock (not game time).
    void AdvanceClock(double seconds);

    void Pause();
    void Resume();
    // Quits the app (every component hears it, the store syncs) and boots a fresh engine on the same data folder.
    void Restart();
    // Ends the app as a kill would, with no quit and no disable, and boots a fresh engine on the
    // data folder as the last frame's commit left it.
    void Kill();

    engine::SceneObject* Find(std::string_view path) const;
    // The component of type T on the object at the path. A missing object or component ends the
    // test with the path in its message, instead of dereferencing null.
    template <class T>
    T& Component(std::string_view path) const {
        engine::SceneObject* object = Find(path);
        if (!object) throw std::runtime_error("no object at '" + std::string(path) + "'");
        T* component = object->GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on '" + std::string(path) + "'");
        return *component;
    }
    // Clicks the button at the path; false (with a test failure message) if it is missing or not clickable.
    bool Click(std::string_view path);
    // The plain text (tags stripped) of the text element at the path; "<missing>" when absent.
    std::string Text(std::string_view path) const;
    bool Active(std::string_view path) const;

private:
    void Boot();

    Registrar m_registrar;
    std::vector<std::pair<std::string, engine::SceneManager::Builder>> m_extraScenes;
    std::filesystem::path m_folder;
    engine::ManualClock* m_clock = nullptr;
    engine::SystemTime m_clockNow;
    std::unique_ptr<engine::Platform> m_platform;  // outlives the engine that polls it
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<BusRecorder> m_recorder;
};

// The scripted platform's settings, with the shipped store products.
engine::PlatformSettings DefaultPlatformSettings();

// The instant harness clocks start at: Monday 2026-01-05 10:00:00 UTC.
engine::SystemTime DefaultStart();

}  // namespace harness
