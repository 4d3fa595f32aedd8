#include "game/shell/audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/common/message_names.h"

namespace game {

void AudioManager::Awake() {
    m_popButton = GetBus().Listen(std::string(messages::PopButton), [this](const engine::Payload&) { OnPopButton(); });
    // The kept copy is the persistent object of this name; a later one removes itself, and
    // since an object destroyed in its awake is never enabled, it drops its listener here.
    if (!gameObject().MakePersistent()) m_popButton.Reset();
}

void AudioManager::Start() {
    engine::Log::Info("AudioManager Started");
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
        audioPlayer = source->GetHandle<engine::AudioSource>();
    } else {
        engine::Log::Warning("AudioManager: no audio source on '" + gameObject().Path() + "'");
    }
}

void AudioManager::OnDisable() { m_popButton.Reset(); }

void AudioManager::OnDestroy() { m_popButton.Reset(); }

void AudioManager::OnPopButton() {
    // A click before the first frame of the kept copy has no source yet.
    if (engine::AudioSource* source = audioPlayer.Get(); source && source->isActiveAndEnabled()) source->Play();
}

}  // namespace game
