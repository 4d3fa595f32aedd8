/*
 * Keeps a list of playing voices and one music track whose positions move only in Tick, plus a log
 * of what was asked. Play, stop, pause and resume calls change that state and log through Record,
 * which stamps the current tick count and clock. Sounds that run out in Tick leave without an
 * event, so the log holds requests, not natural endings.
 */
#include "engine/audio/silent_audio.h"

#include <algorithm>

namespace engine {

void SilentAudio::Record(AudioEvent::Kind kind, std::string_view name, float volume, AudioLoop loop, bool audible, VoiceId voice) {
    // Headless runs can go on for hours: keep the recent record, drop the oldest half when full.
    if (m_events.size() >= kMaxEvents) m_events.erase(m_events.begin(), m_events.begin() + kMaxEvents / 2);
    // A full log of 20000 loses its first 10000 before this push and ends at 10001, so indexes
    // into events() shift.
    m_events.push_back({kind, std::string(name), m_ticks, m_time, volume, loop, audible, voice});
}

VoiceId SilentAudio::PlayClip(std::string_view name, float volume, AudioLoop loop) {
    const bool audible = SoundGain() > 0.0f && volume > 0.0f;
    // An unknown clip is still recorded, with an empty voice id, but gets no voice. Past this
    // check ClipLength is dereferenced untested.
    if (!CheckKnown(name, "clip")) {
        Record(AudioEvent::Kind::PlayClip, name, volume, loop, audible, {});
        return {};
    }
    const VoiceId id{m_nextVoice++};
    m_voices.push_back({id, std::string(name), 0.0, static_cast<double>(*ClipLength(name)), loop});
    NoteClipStarted(name);
    Record(AudioEvent::Kind::PlayClip, name, volume, loop, audible, id);
    return id;
}

void SilentAudio::Stop(VoiceId voice) {
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == m_voices.end()) return;
    // Recorded before the erase, because the name and loop are read from the voice.
    Record(AudioEvent::Kind::StopClip, it->name, 0.0f, it->loop, false, voice);
    m_voices.erase(it);
}

// Stop erases the voice it is given, so the list shrinks each round and logs one StopClip per
// voice, in start order.
void SilentAudio::StopAll() {
    while (!m_voices.empty()) Stop(m_voices.front().id);
}

bool SilentAudio::IsPlaying(VoiceId voice) const {
    return voice && std::any_of(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudio::PlayMusic(std::string_view name, AudioLoop loop) {
    const bool audible = MusicGain() > 0.0f;
    Record(AudioEvent::Kind::PlayMusic, name, 1.0f, loop, audible, {});
    // An unknown name also ends the track that was playing, without a StopMusic event.
    if (!CheckKnown(name, "music")) {
        m_music.clear();
        return;
    }
    m_music = std::string(name);
    NoteMusicStarted(name);
    m_musicPosition = 0.0;
    m_musicLength = static_cast<double>(*ClipLength(name));
    m_musicLoop = loop;
    m_musicPaused = false;
}

void SilentAudio::StopMusic() {
    if (m_music.empty()) return;
    Record(AudioEvent::Kind::StopMusic, m_music, 0.0f, m_musicLoop, false, {});
    m_music.clear();
    m_musicPaused = false;
    m_musicPosition = 0.0;
}

void SilentAudio::PauseMusic() {
    if (m_music.empty() || m_musicPaused) return;
    Record(AudioEvent::Kind::PauseMusic, m_music, 0.0f, m_musicLoop, false, {});
    m_musicPaused = true;
}

void SilentAudio::ResumeMusic() {
    if (m_music.empty() || !m_musicPaused) return;
    Record(AudioEvent::Kind::ResumeMusic, m_music, 1.0f, m_musicLoop, MusicGain() > 0.0f, {});
    m_musicPaused = false;
}

void SilentAudio::Tick(float dt) {
    // A negative or NaN dt fails the comparison and counts as 0, so the clock never runs
    // backwards, yet the tick is counted.
    const double step = dt > 0.0f ? static_cast<double>(dt) : 0.0;
    ++m_ticks;
    m_time += step;
    for (Voice& v : m_voices) v.position += step;
    std::erase_if(m_voices, [](const Voice& v) { return v.loop == AudioLoop::Once && v.position >= v.length; });
    if (!m_music.empty() && !m_musicPaused) {
        m_musicPosition += step;
        if (m_musicLoop == AudioLoop::Once && m_musicPosition >= m_musicLength) {
            m_music.clear();
            m_musicPosition = 0.0;
        } else if (m_musicLength > 0.0 && m_musicPosition >= m_musicLength) {
            // Drops whole laps at once, so a long step still lands inside the track: position 25
            // with length 10 loses 10 * 2 and becomes 5.
            m_musicPosition -= m_musicLength * static_cast<double>(static_cast<int64_t>(m_musicPosition / m_musicLength));
        }
    }
}

size_t SilentAudio::CountOf(AudioEvent::Kind kind, std::string_view name) const {
    return static_cast<size_t>(
        std::count_if(m_events.begin(), m_events.end(), [&](const AudioEvent& e) { return e.kind == kind && e.name == name; }));
}

}  // namespace engine
