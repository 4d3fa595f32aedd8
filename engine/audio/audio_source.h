#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// Plays a clip from an object through the engine's AudioSystem. With playOnAwake it starts
// when enabled; disabling or destroying the object stops what it plays.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clip) : m_clip(std::move(clip)) {}

    const std::string& clip() const { return m_clip; }
    void SetClip(std::string clip) { m_clip = std::move(clip); }
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    AudioLoop loop() const { return m_loop; }
    void SetLoop(AudioLoop loop) { m_loop = loop; }
    // A muted source still plays, at no volume.
    bool mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    // Starts the clip from the beginning (again); ignored, with a warning, while inactive.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // The clip started by Play is still sounding.
    bool isPlaying() const;
    // Plays another clip over whatever plays, without touching isPlaying.
    void PlayOneShot(std::string_view clip, float volumeScale = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    float PlayVolume(float scale) const { return m_mute ? 0.0f : m_volume * scale; }

    std::string m_clip;
    VoiceId m_voice;
    std::vector<VoiceId> m_oneShots;
    float m_volume = 1.0f;
    AudioLoop m_loop = AudioLoop::Once;
    bool m_mute = false;
    bool m_playOnAwake = true;
};

}  // namespace engine
