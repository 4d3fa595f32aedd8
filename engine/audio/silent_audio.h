#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_system.h"

namespace engine {

// One thing the silent backend was asked to do.
struct AudioEvent {
    enum class Kind { PlayClip, StopClip, PlayMusic, StopMusic, PauseMusic, ResumeMusic };
    Kind kind = Kind::PlayClip;
    std::string name;
    uint64_t tick = 0;    // how many Ticks had run
    double time = 0.0;    // seconds of Tick time
    float volume = 1.0f;  // as asked (before mutes and volumes)
    AudioLoop loop = AudioLoop::Once;
    bool audible = true;  // not muted at the time
    VoiceId voice;
};

// Plays nothing, keeps play positions on Tick time (a clip ends once its length has passed)
// and records every request, so tests can read what the game played.
class SilentAudio : public AudioSystem {
public:
    SilentAudio() = default;

    VoiceId PlayClip(std::string_view name, float volume = 1.0f, AudioLoop loop = AudioLoop::Once) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;

    void PlayMusic(std::string_view name, AudioLoop loop = AudioLoop::Loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool isMusicPlaying() const override { return !m_music.empty() && !m_musicPaused; }
    const std::string& currentMusic() const override { return m_music; }

    void Tick(float dt) override;

    const std::vector<AudioEvent>& events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }
    // How many requests of this kind named this clip.
    size_t CountOf(AudioEvent::Kind kind, std::string_view name) const;
    size_t playingCount() const { return m_voices.size(); }
    double musicPosition() const { return m_musicPosition; }

private:
    struct Voice {
        VoiceId id;
        std::string name;
        double position = 0.0;
        double length = 0.0;
        AudioLoop loop = AudioLoop::Once;
    };
    void Record(AudioEvent::Kind kind, std::string_view name, float volume, AudioLoop loop, bool audible, VoiceId voice);

    static constexpr size_t kMaxEvents = 20000;
    std::vector<AudioEvent> m_events;
    std::vector<Voice> m_voices;
    std::string m_music;
    double m_musicPosition = 0.0;
    double m_musicLength = 0.0;
    AudioLoop m_musicLoop = AudioLoop::Loop;
    bool m_musicPaused = false;
    uint64_t m_nextVoice = 1;
    uint64_t m_ticks = 0;
    double m_time = 0.0;
};

}  // namespace engine
