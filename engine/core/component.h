#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/late_updates_each_frame.h"
#include "engine/core/routine.h"
#include "engine/core/updates_each_frame.h"

namespace engine {

class Engine;
class SceneObject;
class MessageBus;
class SaveStore;
class DataFiles;
class Device;
class Time;
class SceneManager;
class TweenManager;
class AudioSystem;
class HttpClient;

// Base of every behaviour attached to a scene object. Override only the lifecycle calls you use;
// a per-frame call also needs its base, UpdatesEachFrame or LateUpdatesEachFrame.
class Component {
public:
    using HandleBase = Component;

    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& gameObject() const { return *m_object; }
    Engine& GetEngine() const;
    MessageBus& GetBus() const;
    SaveStore& GetStore() const;
    DataFiles& GetFiles() const;
    Device& GetDevice() const;
    const Time& GetTime() const;
    SceneManager& GetScenes() const;
    TweenManager& GetTweens() const;
    AudioSystem& GetAudio() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy of a live scene.
    bool isActiveAndEnabled() const { return m_enableCalled; }

    // Searches the loaded scene by path, then the persistent objects.
    SceneObject* FindObject(std::string_view path) const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T = Component>
    Handle<T> GetHandle() const { return Handle<T>(m_id); }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // A child of this object was added, removed, reordered, activated, deactivated, destroyed
    // or resized. Also before the scene goes live.
    virtual void OnTransformChildrenChanged() {}
    // This object's own rect changed size.
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* m_object = nullptr;
    UpdatesEachFrame* m_updates = nullptr;          // this, when the class updates
    LateUpdatesEachFrame* m_lateUpdates = nullptr;  // this, when the class late-updates
    uint64_t m_serial = 0;                          // creation order
    HandleRegistry::Id m_id;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;
};

}  // namespace engine
