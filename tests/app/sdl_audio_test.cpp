#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/clip_recipe.h"
#include "app/sdl_audio.h"

namespace {

// SDL's dummy driver mixes into nothing, so the backend runs without a sound card.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(0), 0);
        audio = app::SdlAudio::Open();
        ASSERT_TRUE(audio) << SDL_GetError();
        audio->AddClip(Recipe("long", R"({"parts":[{"type":"tone","duration":2.0}]})"));
        audio->AddClip(Recipe("theme", R"({"kind":"music","parts":[{"type":"tune","notes":"C4 E4 G4 C5"}]})"));
    }
    void TearDown() override {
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
    EXPECT_FLOAT_EQ(*audio->ClipLength("theme"), 2.0f);
    const engine::VoiceId a = audio->PlayClip("long");
    const engine::VoiceId b = audio->PlayClip("long", 0.5f);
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

TEST(SdlAudioDevice, NoDeviceMeansNoBackend) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    EXPECT_FALSE(app::SdlAudio::Open());
    SDL_Quit();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
