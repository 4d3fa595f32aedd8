/*
 * Turns clip recipes into SDL_mixer chunks and plays them. Declared recipes are rendered to WAV
 * bytes on a single worker, passed through m_ready under its mutex, and loaded as chunks by
 * TakeReadyClips on the thread that calls Tick or FinishBackgroundClips. Effects are tracked as
 * voices tied to mixer channels, while music keeps channel 0 and its own name, paused and waiting
 * state. Tick has to keep running, since it takes in finished clips and drops voices that have
 * ended.
 */
#include "app/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include "app/synthesizer.h"
#include "engine/core/log.h"

namespace app {

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("audio: no audio device (") + SDL_GetError() + "); running silent");
        return nullptr;
    }
    if (Mix_OpenAudio(Synthesizer::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::Info(std::string("audio: cannot open the output (") + Mix_GetError() + "); running silent");
        // Undoes the init above, because no object exists yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // Channel 0 is the music's, so effects never take it.
    Mix_ReserveChannels(1);
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

// The order matters: the worker writes to members, so it is joined first; channels halt before
// their chunks are freed, and chunks are freed while the mixer is still open. The worker checks
// the flag between clips, so the join waits for at most the clip being rendered.
SdlAudio::~SdlAudio() {
    m_stopWorker = true;
    if (m_worker.joinable()) m_worker.join();
    Mix_HaltChannel(-1);
    m_chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Maps a gain to the mixer's 0 to 128 scale: 0.5 gives 64, and 1.7 is clamped to 128.
int SdlAudio::MixerVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void SdlAudio::AddClip(const ClipRecipe& recipe) {
    const std::vector<float> samples = Synthesizer::Render(recipe);
    LoadChunk(recipe.name, Synthesizer::ToWav(samples));
    RegisterClip(recipe.name, static_cast<float>(samples.size()) / static_cast<float>(Synthesizer::kSampleRate));
}

void SdlAudio::LoadChunk(const std::string& name, const std::vector<uint8_t>& wav) {
    // The mixer converts to the device's format and keeps its own copy.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    // A failed load leaves the name registered but without a chunk, so PlayClip returns an empty
    // voice for it.
    if (!chunk) {
        engine::Log::Error("audio: clip '" + name + "' did not load: " + Mix_GetError());
        return;
    }
    m_chunks[name].reset(chunk);
}

// Finishes any earlier batch first, so a second call blocks until the first batch is rendered. The
// lengths are registered before the recipes are moved into m_declared.
void SdlAudio::DeclareClips(std::vector<ClipRecipe> recipes) {
    FinishBackgroundClips();
    for (const ClipRecipe& recipe : recipes) RegisterClip(recipe.name, Synthesizer::TotalDuration(recipe));
    m_pendingClips += recipes.size();
    m_declared.insert(m_declared.end(), std::make_move_iterator(recipes.begin()), std::make_move_iterator(recipes.end()));
}

void SdlAudio::StartSynthesis() {
    // A finished worker stays joinable until FinishBackgroundClips joins it, so one batch runs at
    // a time.
    if (m_declared.empty() || m_worker.joinable()) return;
    // The worker only synthesises; every mixer call stays on the main thread.
    m_worker = std::thread([this, recipes = std::move(m_declared)] {
        for (const ClipRecipe& recipe : recipes) {
            if (m_stopWorker) return;
            ReadyClip ready{recipe.name, Synthesizer::ToWav(Synthesizer::Render(recipe))};
            const std::lock_guard lock(m_readyMutex);
            m_ready.push_back(std::move(ready));
        }
    });
    // A moved-from vector has no guaranteed contents; clearing it makes the empty check above
    // reliable.
    m_declared.clear();
}

void SdlAudio::FinishBackgroundClips() {
    StartSynthesis();
    if (m_worker.joinable()) m_worker.join();
    TakeReadyClips();
}

void SdlAudio::TakeReadyClips() {
    if (m_pendingClips == 0) return;
    std::vector<ReadyClip> ready;
    {
        const std::lock_guard lock(m_readyMutex);
        // Swapping keeps the lock short, so the worker is not held up while chunks load.
        ready.swap(m_ready);
    }
    for (const ReadyClip& clip : ready) {
        LoadChunk(clip.name, clip.wav);
        // Counts down even when the load failed, so the count still reaches zero.
        --m_pendingClips;
        if (m_musicWaiting && clip.name == m_music) StartMusicChannel(m_musicLoop);
    }
}

void SdlAudio::StartMusicChannel(engine::AudioLoop loop) {
    m_musicWaiting = false;
    auto it = m_chunks.find(m_music);
    if (it == m_chunks.end() || Mix_PlayChannel(kMusicChannel, it->second.get(), loop == engine::AudioLoop::Loop ? -1 : 0) < 0) {
        // Forgetting the name here keeps isMusicPlaying and currentMusic from reporting a track
        // that never started.
        engine::Log::Warning("audio: music '" + m_music + "' did not start: " + Mix_GetError());
        m_music.clear();
        m_musicPaused = false;
        return;
    }
    Mix_Volume(kMusicChannel, MixerVolume(MusicGain()));
    // Music can arrive while the app is suspended or after PauseMusic; it then takes its channel
    // but stays paused until Wake or ResumeMusic.
    if (m_suspended || m_musicPaused) Mix_Pause(kMusicChannel);
    NoteMusicStarted(m_music);
}

engine::VoiceId SdlAudio::PlayClip(std::string_view name, float volume, engine::AudioLoop loop) {
    if (!CheckKnown(name, "clip")) return {};
    auto it = m_chunks.find(name);
    if (it == m_chunks.end()) return {};
    // Channel -1 asks for a free unreserved channel, and a loop count of -1 repeats without end.
    const int channel = Mix_PlayChannel(-1, it->second.get(), loop == engine::AudioLoop::Loop ? -1 : 0);
    if (channel < 0) return {};  // every channel busy: the clip is dropped, as on a phone
    // A channel the mixer reuses no longer belongs to the voice that had it.
    std::erase_if(m_voices, [channel](const Voice& v) { return v.channel == channel; });
    Mix_Volume(channel, MixerVolume(volume * SoundGain()));
    if (m_suspended) Mix_Pause(channel);
    const engine::VoiceId id{m_nextVoice++};
    m_voices.push_back({id, channel, volume});
    NoteClipStarted(name);
    return id;
}

void SdlAudio::Stop(engine::VoiceId voice) {
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == m_voices.end()) return;
    Mix_HaltChannel(it->channel);
    m_voices.erase(it);
}

// Halts tracked effects only; music is not in m_voices and plays on.
void SdlAudio::StopAll() {
    for (const Voice& v : m_voices) Mix_HaltChannel(v.channel);
    m_voices.clear();
}

bool SdlAudio::IsPlaying(engine::VoiceId voice) const {
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
    return it != m_voices.end() && Mix_Playing(it->channel) != 0;
}

// The old track stops even when the new name is unknown. A known clip without a chunk waits only
// while clips are pending; otherwise its load has failed and the request is dropped.
void SdlAudio::PlayMusic(std::string_view name, engine::AudioLoop loop) {
    Mix_HaltChannel(kMusicChannel);
    m_music.clear();
    m_musicPaused = false;
    m_musicWaiting = false;
    if (!CheckKnown(name, "music")) return;
    m_music = std::string(name);
    if (!m_chunks.contains(name)) {
        // Still being synthesised: it starts when it arrives.
        m_musicWaiting = m_pendingClips > 0;
        m_musicLoop = loop;
        if (!m_musicWaiting) m_music.clear();
        return;
    }
    StartMusicChannel(loop);
}

void SdlAudio::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
    m_music.clear();
    m_musicPaused = false;
    m_musicWaiting = false;
}

void SdlAudio::PauseMusic() {
    if (m_music.empty()) return;
    m_musicPaused = true;
    Mix_Pause(kMusicChannel);
}

void SdlAudio::ResumeMusic() {
    if (m_music.empty()) return;
    m_musicPaused = false;
    // While suspended only the flag changes, and Wake then resumes the channel.
    if (!m_suspended) Mix_Resume(kMusicChannel);
}

// Waiting music counts as playing. So does music held by Suspend, since Mix_Playing ignores
// pausing.
bool SdlAudio::isMusicPlaying() const { return !m_music.empty() && !m_musicPaused && (m_musicWaiting || Mix_Playing(kMusicChannel) != 0); }

void SdlAudio::Suspend() {
    if (m_suspended) return;
    m_suspended = true;
    Mix_Pause(-1);
}

void SdlAudio::Wake() {
    if (!m_suspended) return;
    m_suspended = false;
    Mix_Resume(-1);
    // The game's own music pause outlasts the trip to the background.
    if (m_musicPaused) Mix_Pause(kMusicChannel);
}

void SdlAudio::Tick(float) {
    // Runs before the end-of-track check, so music whose clip has just arrived is already on its
    // channel. Waiting music has no channel yet, which is why that check skips it.
    TakeReadyClips();
    // A music track played once ends by itself.
    if (!m_music.empty() && !m_musicWaiting && !m_musicPaused && !m_suspended && Mix_Playing(kMusicChannel) == 0) m_music.clear();
    // Paused channels still count as playing, so voices survive a suspend.
    std::erase_if(m_voices, [](const Voice& v) { return Mix_Playing(v.channel) == 0; });
}

void SdlAudio::OnMixChanged() {
    // Each voice keeps its own volume, so the mix can be reapplied without drift: volume 0.5 under
    // a sound gain of 0.5 gives 32.
    for (const Voice& v : m_voices) Mix_Volume(v.channel, MixerVolume(v.volume * SoundGain()));
    Mix_Volume(kMusicChannel, MixerVolume(MusicGain()));
}

}  // namespace app
