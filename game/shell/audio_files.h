#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioSource;
}

namespace game {

// The clip table of the interface sounds, on the persistent "GameTimer". The settings screen
// picks its click clips from it; "OnSoundFx" plays an entry directly, whatever the sound switch.
class AudioFiles : public engine::Component {
public:
    static constexpr size_t kMinimumClips = 8;

    // Set by the scene: clip names, "PopButton" n plays entry n - 1.
    std::vector<std::string> audioFiles;

    // Handler of "OnSoundFx" (0-based); a number outside the table is logged and ignored.
    void OnSoundFx(int32_t number);

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Handle<engine::AudioSource> audioPlayer;
};

}  // namespace game
