#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/clip_recipe.h"
#include "engine/audio/audio_system.h"

namespace app {

// The audio layer on SDL_mixer. Every clip is synthesised from its recipe and played as a mixer
// chunk; music plays on a reserved channel, looping. At start the clips are synthesised on a
// worker thread, so the first frame does not wait for the music.
class SdlAudio final : public engine::AudioSystem {
public:
    // Null when there is no audio device; the caller then runs silent.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    // Synthesises the clip and registers it under its name.
    void AddClip(const ClipRecipe& recipe);
    // Registers every clip's length now; StartSynthesis then makes the samples on a worker thread.
    // A clip is playable from the first Tick after it is ready; an effect asked for before then is
    // dropped, and music asked for before then starts when it arrives.
    void DeclareClips(std::vector<ClipRecipe> recipes);
    void StartSynthesis();
    void AddClipsInBackground(std::vector<ClipRecipe> recipes) {
        DeclareClips(std::move(recipes));
        StartSynthesis();
    }
    // Waits for the worker and takes in what it made.
    void FinishBackgroundClips();
    // Clips registered but not playable yet.
    size_t pendingClips() const { return m_pendingClips; }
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

    struct ReadyClip {
        std::string name;
        std::vector<uint8_t> wav;
    };

    SdlAudio() = default;
    static int MixerVolume(float gain);
    void TakeReadyClips();
    void LoadChunk(const std::string& name, const std::vector<uint8_t>& wav);
    void StartMusicChannel(engine::AudioLoop loop);

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> m_chunks;
    std::vector<Voice> m_voices;
    std::string m_music;
    bool m_musicPaused = false;
    bool m_musicWaiting = false;  // asked for before its clip was ready
    engine::AudioLoop m_musicLoop = engine::AudioLoop::Loop;
    std::thread m_worker;
    std::atomic<bool> m_stopWorker{false};
    std::mutex m_readyMutex;
    std::vector<ReadyClip> m_ready;  // guarded by m_readyMutex
    size_t m_pendingClips = 0;
    std::vector<ClipRecipe> m_declared;  // waiting for StartSynthesis
    bool m_suspended = false;
    uint64_t m_nextVoice = 1;
};

}  // namespace app
