/*
 * Turns a component's clip, volume and loop settings into voices of the shared AudioSystem. Play()
 * keeps one main voice and PlayOneShot() a list of overlapping ones, both only on an active,
 * enabled object; Stop() ends them all. Volume and mute are read when a voice starts, so later
 * changes apply from the next start.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

void AudioSource::SetVolume(float volume) { m_volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }

void AudioSource::OnEnable() {
    if (m_playOnAwake && !m_clip.empty()) Play();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play on inactive '" + gameObject().Path() + "'");
        return;
    }
    AudioSystem& audio = GetAudio();
    if (m_voice) audio.Stop(m_voice);
    m_voice = m_clip.empty() ? VoiceId{} : audio.PlayClip(m_clip, PlayVolume(1.0f), m_loop);
}

void AudioSource::Stop() {
    AudioSystem& audio = GetAudio();
    if (m_voice) audio.Stop(m_voice);
    m_voice = {};
    for (VoiceId v : m_oneShots) audio.Stop(v);
    m_oneShots.clear();
}

bool AudioSource::isPlaying() const { return m_voice && GetAudio().IsPlaying(m_voice); }

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play on inactive '" + gameObject().Path() + "'");
        return;
    }
    AudioSystem& audio = GetAudio();
    // Finished one-shots are dropped only here and in Stop(), which keeps the list from growing
    // with each sound.
    std::erase_if(m_oneShots, [&audio](VoiceId v) { return !audio.IsPlaying(v); });
    if (VoiceId v = audio.PlayClip(clip, PlayVolume(volumeScale), AudioLoop::Once)) m_oneShots.push_back(v);
}

}  // namespace engine
