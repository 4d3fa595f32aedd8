#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// The audio output: short clips on voices, one music track, a mute and volumes, and the table
// of known clips. Backends: SilentAudio (tests, headless; records what played) and the app's
// SDL mixer. Tick advances play positions on game time.
class AudioSystem {
public:
    AudioSystem() = default;
    virtual ~AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Registering a name again replaces its entry.
    void RegisterClip(std::string name, float durationSeconds, std::string recipe = {});
    // Where a clip that is not registered would have come from, for the warning about it
    // ("no data/audio/NAME.json"); none by default.
    void SetMissingClipHint(std::function<std::string(std::string_view name)> hint) { m_missingHint = std::move(hint); }
    const AudioClip* FindClip(std::string_view name) const;
    std::optional<float> ClipLength(std::string_view name) const;
    const std::map<std::string, AudioClip, std::less<>>& clips() const { return m_clips; }

    // An unknown clip plays nothing (one warning per name) and gives no voice.
    virtual VoiceId PlayClip(std::string_view name, float volume = 1.0f, AudioLoop loop = AudioLoop::Once) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    // False once a clip has played to its end or was stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // Starts the track from the beginning, replacing any other.
    virtual void PlayMusic(std::string_view name, AudioLoop loop = AudioLoop::Loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // Playing and not paused.
    virtual bool isMusicPlaying() const = 0;
    // The track playing or paused; "" when none.
    virtual const std::string& currentMusic() const = 0;

    virtual void Tick(float dt) = 0;

    // What started since the last call, oldest first: "clip NAME" or "music NAME" (script mode's
    // `sounds`). Kept short: only the most recent entries survive a long run without a reader.
    std::vector<std::string> TakeStarted();

    // Muting silences without stopping: voices and music keep their positions.
    void SetMuted(bool muted);
    bool muted() const { return m_muted; }
    void SetSoundMuted(bool muted);
    bool soundMuted() const { return m_soundMuted; }
    void SetMusicMuted(bool muted);
    bool musicMuted() const { return m_musicMuted; }
    // 0..1
    void SetSoundVolume(float volume);
    float soundVolume() const { return m_soundVolume; }
    void SetMusicVolume(float volume);
    float musicVolume() const { return m_musicVolume; }
    // What a backend outputs after mutes and volumes.
    float SoundGain() const { return m_muted || m_soundMuted ? 0.0f : m_soundVolume; }
    float MusicGain() const { return m_muted || m_musicMuted ? 0.0f : m_musicVolume; }

protected:
    // The mutes or volumes changed; a real backend applies them to what is playing.
    virtual void OnMixChanged() {}
    // Logs the first time a name is missing; true when the clip is known.
    bool CheckKnown(std::string_view name, const char* use);
    // A backend calls these when a known clip or track starts.
    void NoteClipStarted(std::string_view name) { NoteStarted("clip ", name); }
    void NoteMusicStarted(std::string_view name) { NoteStarted("music ", name); }

private:
    void NoteStarted(std::string_view kind, std::string_view name);

    static constexpr size_t kMaxStarted = 1000;
    std::vector<std::string> m_started;
    std::map<std::string, AudioClip, std::less<>> m_clips;
    std::set<std::string, std::less<>> m_warnedMissing;
    std::function<std::string(std::string_view)> m_missingHint;
    float m_soundVolume = 1.0f;
    float m_musicVolume = 1.0f;
    bool m_muted = false;
    bool m_soundMuted = false;
    bool m_musicMuted = false;
};

}  // namespace engine

// The engine builds the silent backend by default from this header alone.
#include "engine/audio/silent_audio.h"  // IWYU pragma: export
