/*
 * Keeps a list of named starter functions and runs one at a time, holding the handle of the tween
 * it returned so that a later Play or Stop can kill it.
 */
#include "engine/tween/animator.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace engine {

void Animator::AddState(std::string name, State start) { m_states.emplace_back(std::move(name), std::move(start)); }

bool Animator::HasState(std::string_view name) const {
    for (const auto& [stateName, start] : m_states) {
        if (stateName == name) return true;
    }
    return false;
}

bool Animator::Play(std::string_view name) {
    for (const auto& [stateName, start] : m_states) {
        if (stateName != name) continue;
        // Reached only after a match, so an unknown name leaves the current state playing.
        Stop();
        m_current = stateName;
        m_playing = start(gameObject(), GetTweens());
        ++m_playCount;
        return true;
    }
    return false;
}

void Animator::Stop() {
    m_playing.Kill();
    m_playing = {};
}

}  // namespace engine
