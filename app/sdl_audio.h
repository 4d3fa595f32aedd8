#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/clip_recipe.h"
#include "engine/audio/audio_system.h"

namespace app {

// The audio layer on SDL_mixer. Every clip is synthesised from its recipe when it is added and
// played as a mixer chunk; music plays on a reserved channel, looping.
class SdlAudio final : public engine::AudioSystem {
public:
    // Null when there is no audio device; the caller then runs silent.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    // Synthesises the clip and registers it under its name.
    void AddClip(const ClipRecipe& recipe);
    // The app went to the background: everything pauses, nothing stops, until Wake.
    void Suspend();
    void Wake();

    engine::VoiceId PlayClip(std::string_view name, float volume = 1.0f, engine::AudioLoop loop = engine::AudioLoop::Once) override;
    void Stop(engine::VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(engine::VoiceId voice) const override;

    void PlayMusic(std::string_view name, engine::AudioLoop loop = engine::AudioLoop::Loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool isMusicPlaying() const override;
    const std::string& currentMusic() const override { return m_music; }

    void Tick(float dt) override;

protected:
    void OnMixChanged() override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct Voice {
        engine::VoiceId id;
        int channel = -1;
        float volume = 1.0f;
    };
    static constexpr int kChannels = 24;
    static constexpr int kMusicChannel = 0;

    SdlAudio() = default;
    static int MixerVolume(float gain);

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> m_chunks;
    std::vector<Voice> m_voices;
    std::string m_music;
    bool m_musicPaused = false;
    bool m_suspended = false;
    uint64_t m_nextVoice = 1;
};

}  // namespace app
