/*
 * Keeps what the audio backends share: the clip table, the record of what started, and the mutes
 * and volumes. Setters store their value and call OnMixChanged(), where a backend can read
 * SoundGain() and MusicGain() again. CheckKnown() gives a backend one place to test a name before
 * playing it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {
// NaN fails the comparison and so becomes 0.
float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }
}  // namespace

void AudioSystem::RegisterClip(std::string name, float durationSeconds, std::string recipe) {
    AudioClip clip{name, durationSeconds > 0.0f ? durationSeconds : 0.0f, std::move(recipe)};
    m_warnedMissing.erase(name);
    // The name is moved only here, after its last other use; the clip holds its own copy.
    m_clips.insert_or_assign(std::move(name), std::move(clip));
}

const AudioClip* AudioSystem::FindClip(std::string_view name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : &it->second;
}

std::optional<float> AudioSystem::ClipLength(std::string_view name) const {
    const AudioClip* clip = FindClip(name);
    if (!clip) return std::nullopt;
    return clip->durationSeconds;
}

bool AudioSystem::CheckKnown(std::string_view name, const char* use) {
    if (FindClip(name)) return true;
    // insert() reports false for a name already in the set, which silences repeats.
    if (m_warnedMissing.insert(std::string(name)).second) {
        std::string line = std::string("audio: ") + use + " '" + std::string(name) + "' is not a registered clip";
        if (m_missingHint) line.append(" (").append(m_missingHint(name)).append(")");
        Log::Warning(line);
    }
    return false;
}

std::vector<std::string> AudioSystem::TakeStarted() { return std::exchange(m_started, {}); }

void AudioSystem::NoteStarted(std::string_view kind, std::string_view name) {
    // At 1000 entries the oldest 500 go at once, so the costly erase from the front happens once
    // per 500 starts.
    if (m_started.size() >= kMaxStarted) m_started.erase(m_started.begin(), m_started.begin() + kMaxStarted / 2);
    m_started.push_back(std::string(kind) + std::string(name));
}

void AudioSystem::SetMuted(bool muted) {
    if (muted == m_muted) return;
    m_muted = muted;
    OnMixChanged();
}

void AudioSystem::SetSoundMuted(bool muted) {
    if (muted == m_soundMuted) return;
    m_soundMuted = muted;
    OnMixChanged();
}

void AudioSystem::SetMusicMuted(bool muted) {
    if (muted == m_musicMuted) return;
    m_musicMuted = muted;
    OnMixChanged();
}

void AudioSystem::SetSoundVolume(float volume) {
    m_soundVolume = Clamp01(volume);
    OnMixChanged();
}

void AudioSystem::SetMusicVolume(float volume) {
    m_musicVolume = Clamp01(volume);
    OnMixChanged();
}

}  // namespace engine
