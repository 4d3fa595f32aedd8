#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/handle.h"
#include "engine/core/late_updates_each_frame.h"
#include "engine/core/late_updates_when_asked.h"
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

// How a listener reads a number: as its handler declares it, or any number as a double.
enum class PayloadRead { AsDeclared, AnyNumber };

namespace listen_detail {
template <class V>
struct Reader;
template <>
struct Reader<int> {
    static auto From(const Payload& p) { return p.AsInt(); }
};
template <>
struct Reader<float> {
    static auto From(const Payload& p) { return p.AsFloat(); }
};
template <>
struct Reader<double> {
    static auto From(const Payload& p) { return p.AsDouble(); }
};
template <>
struct Reader<IntPair> {
    static auto From(const Payload& p) { return p.AsIntPair(); }
};
template <>
struct Reader<Position> {
    static auto From(const Payload& p) { return p.AsPosition(); }
};
template <>
struct Reader<std::string> {
    static auto From(const Payload& p) { return p.AsString(); }
};
template <>
struct Reader<std::string_view> {
    static auto From(const Payload& p) { return p.AsString(); }
};
template <>
struct Reader<std::vector<double>> {
    static auto From(const Payload& p) { return p.AsDoubles(); }
};
template <>
struct Reader<std::vector<std::string>> {
    static auto From(const Payload& p) { return p.AsStrings(); }
};

// Int and float widen; any other kind is logged and reads as 0.
double AnyNumber(const Payload& payload);
}  // namespace listen_detail

// Base of every behaviour attached to a scene object. Override only the lifecycle calls you use;
// a per-frame call also needs its base: UpdatesEachFrame, LateUpdatesEachFrame or LateUpdatesWhenAsked.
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
    Handle<T> GetHandle() const {
        return Handle<T>(m_id);
    }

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
    // For a LateUpdatesWhenAsked component: one LateUpdate in this frame's late pass (or, once
    // started, the next frame's when asked before its Start). Asking again before then changes
    // nothing; a component that is not enabled then is skipped and should ask again in OnEnable.
    void RequestLateUpdate();

    // Listens until the engine stops this component's routines (disable, destroy), so listeners
    // belong in OnEnable. The handler's parameter says how the payload is read: none, the payload
    // itself, int, float, double, IntPair, Position, a text, or an array of doubles or texts; a
    // payload of another kind is logged and the handler is not called.
    template <class T>
    void Listen(std::string_view type, void (T::*handler)());
    template <class T, class Arg>
    void Listen(std::string_view type, void (T::*handler)(Arg));
    template <class T>
    void Listen(std::string_view type, void (T::*handler)(double), PayloadRead read);
    void Listen(std::string_view type, MessageBus::Handler handler);
    size_t ListenerCount() const { return m_listeners.size(); }

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* m_object = nullptr;
    UpdatesEachFrame* m_updates = nullptr;            // this, when the class updates
    LateUpdatesEachFrame* m_lateUpdates = nullptr;    // this, when the class late-updates
    LateUpdatesWhenAsked* m_lateWhenAsked = nullptr;  // this, when it late-updates on request
    uint64_t m_serial = 0;                            // creation order
    std::vector<Subscription> m_listeners;
    HandleRegistry::Id m_id;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_lateAsked = false;
    bool m_destroyed = false;
};

template <class T>
void Component::Listen(std::string_view type, void (T::*handler)()) {
    static_assert(std::is_base_of_v<Component, T>);
    T* self = static_cast<T*>(this);
    Listen(type, [self, handler](const Payload&) { (self->*handler)(); });
}

template <class T, class Arg>
void Component::Listen(std::string_view type, void (T::*handler)(Arg)) {
    static_assert(std::is_base_of_v<Component, T>);
    T* self = static_cast<T*>(this);
    using Value = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<Value, Payload>) {
        Listen(type, [self, handler](const Payload& payload) { (self->*handler)(payload); });
    } else {
        Listen(type, [self, handler](const Payload& payload) {
            if (auto value = listen_detail::Reader<Value>::From(payload)) (self->*handler)(*value);
        });
    }
}

template <class T>
void Component::Listen(std::string_view type, void (T::*handler)(double), PayloadRead read) {
    if (read == PayloadRead::AsDeclared) {
        Listen<T, double>(type, handler);
        return;
    }
    static_assert(std::is_base_of_v<Component, T>);
    T* self = static_cast<T*>(this);
    Listen(type, [self, handler](const Payload& payload) { (self->*handler)(listen_detail::AnyNumber(payload)); });
}

}  // namespace engine
