#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween_handle.h"

namespace engine {

// Named animation states of its object, each a tween (or a chain ending in one) that the state
// starts. Playing a state stops the one before it; a state that is not known plays nothing.
class Animator : public Component {
public:
    using State = std::function<TweenHandle(SceneObject& object, TweenManager& tweens)>;

    void AddState(std::string name, State start);
    bool HasState(std::string_view name) const;
    // Starts the state from its beginning; false when there is no such state.
    bool Play(std::string_view name);
    void Stop();
    const std::string& currentState() const { return m_current; }
    bool isPlaying() const { return m_playing.IsActive(); }
    // How many times a state was started, for the screens' tests.
    int playCount() const { return m_playCount; }

protected:
    void OnDisable() override { Stop(); }

private:
    std::vector<std::pair<std::string, State>> m_states;
    TweenHandle m_playing;
    std::string m_current;
    int m_playCount = 0;
};

}  // namespace engine
