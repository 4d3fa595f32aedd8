#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioSource;
}

namespace game {

// A persistent audio source that plays its own clip (set in the scene) on every "PopButton",
// whatever the clip number and the sound switch. One copy lives for the whole run: a later
// copy arriving with a scene removes its object, and its listener goes with it at once.
class AudioManager : public engine::Component {
public:
    void OnPopButton();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<engine::AudioSource> audioPlayer;
};

}  // namespace game
