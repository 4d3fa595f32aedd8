/*
 * Drives the silent audio backend by hand and checks what it records and what it considers to be
 * playing. Time moves only through Tick, so clip ends, loops and the music position can be worked
 * out exactly from the registered lengths. The later tests put AudioSource components in a scene
 * and read their effect from the same backend's events and voice count. Warnings are caught by
 * replacing the log sink for a while.
 */
#include <gtest/gtest.h>

#include "../ui/ui_builders.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/log.h"
#include "harness/harness.h"

namespace engine_test {

using engine::AudioEvent;
using engine::AudioLoop;
using engine::SilentAudio;
using Kind = engine::AudioEvent::Kind;

namespace {

// Captures warnings while alive.
class Warnings {
public:
    // The sink holds `this`, so the object must stay where it is while it captures. Other log
    // levels are dropped and nothing is passed on to the previous sink.
    Warnings()
        : m_previous(engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
              if (level == engine::LogLevel::Warning) lines.emplace_back(line);
          })) {}
    // Puts the earlier sink back, so nested captures must end in reverse order.
    ~Warnings() { engine::Log::SetSink(m_previous); }
    // Declared before m_previous, whose initialiser installs the sink, so the list exists before a
    // line can arrive.
    std::vector<std::string> lines;

private:
    engine::Log::Sink m_previous;
};

// The coin starts at 0.25 s and lasts 0.5 s. After one more tick it has played 0.25 s, and after
// the next exactly 0.5 s, which already counts as ended.
TEST(SilentAudio, RecordsRequestsAndEndsClipsAfterTheirLength) {
    SilentAudio audio;
    audio.RegisterClip("coin", 0.5f);
    audio.RegisterClip("engine", 2.0f);
    ASSERT_EQ(audio.ClipLength("coin"), 0.5f);
    EXPECT_FALSE(audio.ClipLength("nope").has_value());

    audio.Tick(0.25f);
    const auto coin = audio.PlayClip("coin", 0.8f);
    const auto hum = audio.PlayClip("engine", 1.0f, AudioLoop::Loop);
    EXPECT_NE(coin, hum);
    audio.Tick(0.25f);
    EXPECT_TRUE(audio.IsPlaying(coin));
    audio.Tick(0.25f);
    EXPECT_FALSE(audio.IsPlaying(coin));
    audio.Tick(10.0f);
    EXPECT_TRUE(audio.IsPlaying(hum));  // loops never end by themselves
    audio.Stop(hum);
    // Stopping a voice twice does nothing the second time.
    audio.Stop(hum);
    EXPECT_FALSE(audio.IsPlaying(hum));

    // Two plays and one stop. Neither the second Stop nor the coin running out adds an event.
    ASSERT_EQ(audio.events().size(), 3u);
    const AudioEvent& first = audio.events()[0];
    EXPECT_EQ(first.kind, Kind::PlayClip);
    EXPECT_EQ(first.name, "coin");
    EXPECT_EQ(first.tick, 1u);
    // 0.25 is exact in binary, so comparing without a tolerance is sound.
    EXPECT_EQ(first.time, 0.25);
    EXPECT_EQ(first.volume, 0.8f);
    EXPECT_EQ(audio.events()[2].kind, Kind::StopClip);
    EXPECT_EQ(audio.events()[2].voice, hum);
}

TEST(SilentAudio, UnknownClipsWarnOncePlayNothingAndAreStillRecorded) {
    Warnings warnings;
    SilentAudio audio;
    EXPECT_FALSE(audio.PlayClip("missing"));
    EXPECT_FALSE(audio.PlayClip("missing"));
    audio.PlayMusic("missing-theme");
    // Three requests but two names, so two warnings; the recorded events still count both requests
    // for the first name.
    EXPECT_EQ(warnings.lines.size(), 2u);
    EXPECT_EQ(audio.CountOf(Kind::PlayClip, "missing"), 2u);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Where the clip would have come from is named when the owner says.
    audio.SetMissingClipHint([](std::string_view name) { return "no recipe data/audio/" + std::string(name) + ".json"; });
    EXPECT_FALSE(audio.PlayClip("absent"));
    // Must be fatal, since the next check reads the third line.
    ASSERT_EQ(warnings.lines.size(), 3u);
    EXPECT_NE(warnings.lines[2].find("'absent' is not a registered clip (no recipe data/audio/absent.json)"), std::string::npos)
        << warnings.lines[2];
}

// TakeStarted hands over the list and empties it. Unknown clips stay out of it although they are
// recorded as events, and clips and music share one list in the order they started.
TEST(SilentAudio, StartedListsKnownClipsAndTracksSinceTheLastCallAndStaysShort) {
    Warnings warnings;
    SilentAudio audio;
    audio.RegisterClip("coin", 0.5f);
    audio.RegisterClip("theme", 30.0f);
    EXPECT_TRUE(audio.TakeStarted().empty());
    audio.PlayClip("coin");
    audio.PlayClip("missing");
    audio.PlayMusic("theme");
    audio.SetMuted(true);
    audio.PlayClip("coin");  // muted still starts
    EXPECT_EQ(audio.TakeStarted(), (std::vector<std::string>{"clip coin", "music theme", "clip coin"}));
    EXPECT_TRUE(audio.TakeStarted().empty());
    // Nobody reading for a long run keeps only the most recent starts.
    for (int i = 0; i < 5000; ++i) audio.PlayClip("coin");
    const auto started = audio.TakeStarted();
    // The two bounds leave open how the list is trimmed: it may drop old entries in blocks, as
    // long as 500 to 1000 of the 5000 remain.
    EXPECT_LE(started.size(), 1000u);
    EXPECT_GE(started.size(), 500u);
}

TEST(SilentAudio, MutingKeepsPlayingButMarksItInaudible) {
    SilentAudio audio;
    audio.RegisterClip("tap", 0.1f);
    audio.SetMuted(true);
    const auto v = audio.PlayClip("tap");
    EXPECT_TRUE(audio.IsPlaying(v));
    // Muting affects the gain and the event's audible flag, but the voice still gets created and
    // runs its length.
    EXPECT_FALSE(audio.events().back().audible);
    EXPECT_EQ(audio.SoundGain(), 0.0f);
    audio.SetMuted(false);
    audio.SetSoundMuted(true);
    audio.SetMusicVolume(0.4f);
    EXPECT_EQ(audio.SoundGain(), 0.0f);
    // Muting sounds leaves the music gain alone, unlike SetMuted above.
    EXPECT_EQ(audio.MusicGain(), 0.4f);
    audio.PlayClip("tap");
    EXPECT_FALSE(audio.events().back().audible);
}

TEST(SilentAudio, MusicPausesResumesAndAOnceTrackEnds) {
    SilentAudio audio;
    audio.RegisterClip("theme", 3.0f);
    audio.RegisterClip("jingle", 1.0f);
    audio.PlayMusic("theme");
    audio.Tick(1.0f);
    audio.PauseMusic();
    audio.Tick(5.0f);
    // Paused music is not playing but remains the current track, and its position stands still
    // through the 5 s tick.
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "theme");
    EXPECT_EQ(audio.musicPosition(), 1.0);
    audio.ResumeMusic();
    audio.Tick(2.5f);
    EXPECT_TRUE(audio.isMusicPlaying());  // looped
    // Resumed at 1.0 s, 2.5 s more makes 3.5 s, which wraps around the 3 s track to 0.5.
    EXPECT_EQ(audio.musicPosition(), 0.5);

    audio.PlayMusic("jingle", AudioLoop::Once);
    audio.Tick(0.5f);
    EXPECT_EQ(audio.currentMusic(), "jingle");
    audio.Tick(0.5f);
    EXPECT_EQ(audio.currentMusic(), "");
    audio.StopMusic();  // nothing left to stop: not recorded
    std::vector<Kind> kinds;
    for (const auto& e : audio.events()) kinds.push_back(e.kind);
    // Starting the jingle over the theme records no stop for the theme, and the jingle's own end
    // isn't recorded either.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic, Kind::PlayMusic}));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio().RegisterClip("cash", 0.5f);
        audio().RegisterClip("pop", 0.2f);
        // Auto keeps the default and plays by itself. Quiet is switched off while the scene is
        // still being built, before its clip would start.
        h.Register("T", [](engine::Scene& s) {
            s.CreateObject("Auto").AddComponent<engine::AudioSource>("cash");
            auto& quiet = s.CreateObject("Quiet").AddComponent<engine::AudioSource>("cash");
            quiet.SetPlayOnAwake(false);
        });
        h.Load("T");
    }
    // The cast to a reference throws std::bad_cast if the harness runs with another backend.
    SilentAudio& audio() { return dynamic_cast<SilentAudio&>(h.engine().GetAudio()); }
    engine::AudioSource& Source(std::string_view name) { return engine_test::Get<engine::AudioSource>(h, name); }

    harness::Harness h;
};

TEST_F(AudioSourceTest, PlayOnAwakeAndIsPlayingEndsAfterTheClipLength) {
    EXPECT_EQ(audio().CountOf(Kind::PlayClip, "cash"), 1u);
    auto& source = Source("Auto");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(Source("Quiet").isPlaying());
    // Driven directly: the frame loop may also tick the audio, which only brings the end closer.
    audio().Tick(0.3f);
    EXPECT_TRUE(source.isPlaying());
    // Makes 0.6 s in all, past the 0.5 s of the clip.
    audio().Tick(0.3f);
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.PlayOneShot("pop");
    EXPECT_TRUE(source.isPlaying());
    // Long enough to end the 0.2 s one-shot but not the 0.5 s clip, so the one voice left is the
    // clip.
    audio().Tick(0.3f);
    EXPECT_TRUE(source.isPlaying());  // the one-shot ending does not end the clip
    EXPECT_EQ(audio().playingCount(), 1u);
}

TEST_F(AudioSourceTest, DisablingStopsEverythingItPlays) {
    auto& source = Source("Quiet");
    source.SetLoop(AudioLoop::Loop);
    source.Play();
    source.PlayOneShot("pop");
    EXPECT_EQ(audio().playingCount(), 3u);  // with Auto's clip
    // Both of Quiet's voices must stop, the loop and the one-shot; Auto's clip is the one that
    // goes on.
    engine_test::At(h, "Quiet").SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio().playingCount(), 1u);

    Warnings warnings;
    // Playing on an inactive object warns and starts nothing, so the count stays at Auto's clip.
    source.Play();
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(audio().playingCount(), 1u);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachTheBackend) {
    auto& source = Source("Quiet");
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_EQ(audio().events().back().volume, 0.5f);
    source.SetMute(true);
    source.PlayOneShot("pop", 0.5f);
    // Mute wins over the volume given to the one-shot, yet the request still reaches the backend
    // as an event.
    EXPECT_EQ(audio().events().back().volume, 0.0f);
    EXPECT_FALSE(audio().events().back().audible);
}

}  // namespace

}  // namespace engine_test
