#include "game/shell/audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/common/message_names.h"

namespace game {

void AudioManager::Awake() {
    Listen(messages::PopButton, &AudioManager::OnPopButton);
    // The kept copy is the persistent object of this name; a later one removes its object,
    // which drops the listener at once, before its first frame is over.
    gameObject().MakePersistent();
}

void AudioManager::Start() {
    engine::Log::Info("AudioManager Started");
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
        audioPlayer = source->GetHandle<engine::AudioSource>();
    } else {
        engine::Log::Warning("AudioManager: no audio source on '" + gameObject().Path() + "'");
    }
}

void AudioManager::OnPopButton() {
    // A click before the first frame of the kept copy has no source yet.
    if (engine::AudioSource* source = audioPlayer.Get(); source && source->isActiveAndEnabled()) source->Play();
}

}  // namespace game
