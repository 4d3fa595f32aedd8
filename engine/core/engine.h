#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/bus/message_bus.h"
#include "engine/core/result.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/device/clock.h"

namespace engine {

class SaveStore;
class DataFiles;
class DataFolderLock;
class Device;
class TweenManager;

struct EngineOptions {
    // Where the save database and the data files live; empty keeps the save in memory only.
    std::filesystem::path dataFolder;
    // The device clock; the system clock when null.
    std::unique_ptr<Clock> clock;
    // The audio backend; a silent, recording one when null.
    std::unique_ptr<AudioSystem> audio;
    int targetFrameRate = 60;
};

// The frame loop and the owner of the loaded scene, the persistent objects and the services.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    MessageBus& GetBus() { return m_bus; }
    SaveStore& GetStore() { return *m_store; }
    // Ok while this engine holds its data folder. When another running copy holds it the save
    // is not opened (it stays in memory) and this says so; the app then refuses to start.
    const Status& dataFolderStatus() const { return m_dataFolderStatus; }
    DataFiles& GetFiles() { return *m_files; }
    Device& GetDevice() { return *m_device; }
    const Time& GetTime() const { return m_time; }
    SceneManager& GetScenes() { return m_scenes; }
    TweenManager& GetTweens() { return *m_tweens; }
    AudioSystem& GetAudio() { return *m_audio; }
    RoutineScheduler& GetRoutines() { return m_routines; }

    // One frame: scene activation, start, update, routines, delayed messages, late update,
    // tweens, deferred destruction, save commit. Ignored while paused.
    void Tick(float dt);
    // The app went to the background (true) or came back (false).
    void Pause(bool paused);
    bool paused() const { return m_paused; }
    // The app quits: every component hears it, then the save store syncs.
    void Quit();
    bool quitRequested() const { return m_quit; }

    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    // How many entries the last frame's start, update and late-update passes looked at.
    struct PassVisits {
        size_t start = 0;
        size_t update = 0;
        size_t lateUpdate = 0;
        size_t lateAsked = 0;  // late updates that were asked for
    };
    const PassVisits& lastFrameVisits() const { return m_visits; }

    Scene* activeScene() const { return m_scene.get(); }
    Scene& persistentScene() { return *m_persistent; }  // valid until the engine is gone
    // The loaded scene first, then the persistent objects.
    SceneObject* FindObject(std::string_view path) const;
    // Persistent roots only.
    SceneObject* FindPersistent(std::string_view name) const;

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    // Lifecycle plumbing used by scene objects and the scene manager.
    void Register(Component* component);
    void Activate(const std::vector<Component*>& components);
    void Deactivate(const std::vector<Component*>& components);
    // Stops the component's routines and drops its listeners: it stops running and hearing at once.
    void StopOwned(Component* component);
    void ScheduleDestroy(SceneObject* object);
    void ReplaceScene(std::unique_ptr<Scene> next);
    void GoLive(Scene& scene);
    // Tears the scene down with the usual calls, then frees it and empties the slot.
    void DestroyScene(std::unique_ptr<Scene>& scene);
    void FreeDestroyed();
    void CompactComponents();
    void ForEachLive(const std::function<void(Component&)>& fn);
    void RunStarts();
    void AskLateUpdate(Component* component);
    void RunAskedLateUpdates();

    struct Queued {
        Handle<Component> component;
        uint64_t serial = 0;
    };
    struct Updater {
        Handle<Component> component;
        UpdatesEachFrame* call = nullptr;
    };
    struct LateUpdater {
        Handle<Component> component;
        LateUpdatesEachFrame* call = nullptr;
    };

    Time m_time;
    MessageBus m_bus;
    std::unique_ptr<DataFolderLock> m_folderLock;
    Status m_dataFolderStatus;
    std::unique_ptr<SaveStore> m_store;
    std::unique_ptr<DataFiles> m_files;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<TweenManager> m_tweens;
    std::unique_ptr<AudioSystem> m_audio;
    RoutineScheduler m_routines{m_time};
    SceneManager m_scenes{*this};
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_scene;
    std::vector<Handle<Component>> m_components;  // every component, in creation order
    // The frame loop visits only these: enabled components waiting for their Start, and the
    // components whose class updates or late-updates, each in creation order.
    std::vector<Queued> m_startQueue;
    std::vector<Queued> m_startBatch;
    std::vector<Updater> m_updaters;
    std::vector<LateUpdater> m_lateUpdaters;
    uint64_t m_nextSerial = 0;
    std::vector<Queued> m_lateAsked;
    std::vector<Queued> m_lateBatch;
    PassVisits m_visits;
    std::vector<SceneObject*> m_toDestroy;
    int m_targetFrameRate = 60;
    bool m_paused = false;
    bool m_quit = false;
};

}  // namespace engine
