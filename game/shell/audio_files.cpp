/*
 * Plays clips from a table by number through one audio source. OnEnable subscribes to the sound
 * message and Start looks up the source on the same object, so a number that arrives between the
 * two plays nothing.
 */
#include "game/shell/audio_files.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/common/message_names.h"

namespace game {

void AudioFiles::OnEnable() { Listen(messages::OnSoundFx, &AudioFiles::OnSoundFx); }

void AudioFiles::Start() {
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
        audioPlayer = source->GetHandle<engine::AudioSource>();
    } else {
        engine::Log::Warning("AudioFiles: no audio source on '" + gameObject().Path() + "'");
    }
}

void AudioFiles::OnSoundFx(int32_t number) {
    // With 8 clips the numbers 0 to 7 pass; an empty table refuses all numbers.
    if (number < 0 || static_cast<size_t>(number) >= audioFiles.size()) {
        engine::Log::Warning("OnSoundFx: no clip " + std::to_string(number) + " in a table of " + std::to_string(audioFiles.size()));
        return;
    }
    engine::AudioSource* source = audioPlayer.Get();
    if (!source) return;  // before its start
    // One source serves the whole table, so a new sound cuts off the one before.
    if (source->isPlaying()) source->Stop();
    const std::string& clip = audioFiles[static_cast<size_t>(number)];
    engine::Log::Info(clip);
    source->SetClip(clip);
    source->Play();
}

}  // namespace game
