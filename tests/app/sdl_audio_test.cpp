/*
 * Drives the SDL audio backend through clips, voices and music without needing a sound card. The
 * fixture picks SDL's dummy driver, opens the backend and adds one sound and one music clip from
 * JSON recipes. The tests then check state the backend reports, such as clip lengths, playing
 * voices and current music, because nothing can be heard. One test hands clips over to be made in
 * the background and ticks until they are ready.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/clip_recipe.h"
#include "app/sdl_audio.h"

namespace app_test {

namespace {

// SDL's dummy driver mixes into nothing, so the backend runs without a sound card.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the backend opens its device, since SDL reads the driver name at that
        // point.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(0), 0);
        audio = app::SdlAudio::Open();
        ASSERT_TRUE(audio) << SDL_GetError();
        audio->AddClip(Recipe("long", R"({"parts":[{"type":"tone","duration":2.0}]})"));
        audio->AddClip(Recipe("theme", R"({"kind":"music","parts":[{"type":"tune","notes":"C4 E4 G4 C5"}]})"));
    }
    void TearDown() override {
        // The backend has to let go of its device before SDL shuts down.
        audio.reset();
        SDL_Quit();
        unsetenv("SDL_AUDIODRIVER");
    }
    static app::ClipRecipe Recipe(const char* name, const char* json) {
        auto parsed = app::ClipRecipe::Parse(json, name, name);
        EXPECT_TRUE(parsed.ok()) << parsed.message();
        return parsed.value();
    }
    std::unique_ptr<app::SdlAudio> audio;
};

TEST_F(SdlAudioTest, ClipsAreRegisteredWithTheirLengthsAndPlayOnVoices) {
    EXPECT_FLOAT_EQ(*audio->ClipLength("long"), 2.0f);
    // Four notes last 2 seconds, so a note takes half a second by default; the eight notes of
    // "late-theme" below come to 4.
    EXPECT_FLOAT_EQ(*audio->ClipLength("theme"), 2.0f);
    const engine::VoiceId a = audio->PlayClip("long");
    const engine::VoiceId b = audio->PlayClip("long", 0.5f);
    // Fatal, because the checks below mean nothing without two real voices.
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->IsPlaying(a));
    audio->Stop(a);
    EXPECT_FALSE(audio->IsPlaying(a));
    EXPECT_TRUE(audio->IsPlaying(b));
    audio->StopAll();
    EXPECT_FALSE(audio->IsPlaying(b));
    EXPECT_FALSE(audio->PlayClip("unknown"));
}

TEST_F(SdlAudioTest, MusicPausesResumesAndStops) {
    audio->PlayMusic("theme");
    EXPECT_EQ(audio->currentMusic(), "theme");
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->PauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    // Coming back from the background keeps the game's own pause.
    audio->Suspend();
    audio->Wake();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->ResumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->StopMusic();
    EXPECT_EQ(audio->currentMusic(), "");
    audio->PlayMusic("missing");
    EXPECT_EQ(audio->currentMusic(), "");
}

TEST_F(SdlAudioTest, ClipsMadeInTheBackgroundAreKnownAtOnceAndMusicAskedEarlyStartsWhenReady) {
    audio->AddClipsInBackground({Recipe("late-theme", R"({"kind":"music","parts":[{"type":"tune","notes":"C4 E4 G4 C5 E5 G5 C6 E6"}]})"),
                                 Recipe("late-click", R"({"parts":[{"type":"tone","duration":0.1}]})")});
    EXPECT_FLOAT_EQ(*audio->ClipLength("late-theme"), 4.0f);
    EXPECT_FLOAT_EQ(*audio->ClipLength("late-click"), 0.1f);
    audio->PlayMusic("late-theme");
    // Pausing before the clip exists must be remembered and applied once the music is ready.
    audio->PauseMusic();
    EXPECT_EQ(audio->currentMusic(), "late-theme");
    // Stops after 5000 rounds of at least a millisecond, so clips that never finish fail the check
    // below instead of hanging the test.
    for (int i = 0; i < 5000 && audio->pendingClips() > 0; ++i) {
        audio->Tick(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(audio->pendingClips(), 0u);
    // The game's pause held while the clip was made; resuming plays it on the mixer.
    EXPECT_EQ(audio->currentMusic(), "late-theme");
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->ResumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_TRUE(audio->PlayClip("late-click"));
    audio->StopMusic();
    EXPECT_EQ(audio->currentMusic(), "");
}

// A plain TEST, because the fixture would choose the dummy driver and expect Open to succeed.
TEST(SdlAudioDevice, NoDeviceMeansNoBackend) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    EXPECT_FALSE(app::SdlAudio::Open());
    SDL_Quit();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

}  // namespace app_test
