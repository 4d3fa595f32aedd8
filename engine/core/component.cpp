/*
 * Connects a component to the engine through the object it is attached to. The getters pass from
 * m_object to the engine and on to its services, so they work only once m_object is set, not in a
 * constructor. Enabling, late updates and routines are checked against the component's state here
 * and then handed to the engine, while bus subscriptions are held by the component itself.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

Component::~Component() = default;

double listen_detail::AnyNumber(const Payload& payload) {
    switch (payload.kind()) {
        case Payload::Kind::Int: return static_cast<double>(*payload.AsInt());
        case Payload::Kind::Float: return static_cast<double>(*payload.AsFloat());
        // Handles double as well as the misfits: a string payload is logged by AsDouble and
        // becomes 0.0, while int 3 above becomes 3.0 without a warning.
        default: return payload.AsDouble().value_or(0.0);
    }
}

Engine& Component::GetEngine() const { return m_object->GetEngine(); }
MessageBus& Component::GetBus() const { return GetEngine().GetBus(); }
SaveStore& Component::GetStore() const { return GetEngine().GetStore(); }
DataFiles& Component::GetFiles() const { return GetEngine().GetFiles(); }
Device& Component::GetDevice() const { return GetEngine().GetDevice(); }
const Time& Component::GetTime() const { return GetEngine().GetTime(); }
SceneManager& Component::GetScenes() const { return GetEngine().GetScenes(); }
TweenManager& Component::GetTweens() const { return GetEngine().GetTweens(); }
AudioSystem& Component::GetAudio() const { return GetEngine().GetAudio(); }

SceneObject* Component::FindObject(std::string_view path) const { return GetEngine().FindObject(path); }

void Component::SetEnabled(bool enable) {
    if (m_enabled == enable) return;
    m_enabled = enable;
    // The flag is stored even when the engine is not told: on an inactive object or in a scene
    // that is not live, the change has no immediate effect.
    if (m_destroyed || !m_object->activeInHierarchy() || !m_object->scene() || !m_object->scene()->live()) return;
    if (enable) {
        GetEngine().Activate({this});
    } else {
        GetEngine().Deactivate({this});
    }
}

void Component::RequestLateUpdate() {
    // m_lateWhenAsked is null for components without that base, so their requests do nothing;
    // m_lateAsked keeps repeated requests from queuing twice.
    if (!m_lateWhenAsked || m_lateAsked || m_destroyed || !m_object) return;
    m_lateAsked = true;
    GetEngine().AskLateUpdate(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity is tested, not m_enabled, so a disabled component on an active
    // object passes this check. A refused start returns an empty handle.
    if (m_destroyed || !m_object->activeInHierarchy()) {
        Log::Warning("routine not started: object '" + m_object->Path() + "' is inactive");
        return {};
    }
    return GetEngine().GetRoutines().Start(this, std::move(routine));
}

void Component::Listen(std::string_view type, MessageBus::Handler handler) {
    // The subscription must be stored, since dropping it would unsubscribe at once. Listening
    // twice to a type adds two entries, and both handlers run.
    m_listeners.push_back(GetBus().Listen(std::string(type), std::move(handler)));
}

void Component::StopRoutine(RoutineHandle handle) { GetEngine().GetRoutines().Stop(handle); }
void Component::StopAllRoutines() { GetEngine().GetRoutines().StopAll(this); }

}  // namespace engine
