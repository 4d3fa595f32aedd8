// Click sounds, music and the settings screen of a world, as a player meets them: the first
// click of a scene is silent, each switch is per scene, the persistent tap plays whatever the
// switch, and the screen's links open the addresses of data/settings/links.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/silent_audio.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/economy/game_manager.h"
#include "game/shell/audio_files.h"
#include "game/shell/music_manager.h"
#include "game/shell/setting_script.h"
#include "harness/harness.h"
#include "scenes/register_scenes.h"
#include "scenes/settings_data.h"
#include "scenes/world_data.h"
#include "scenes/world_scene.h"

namespace scenes_test {

namespace {

using Kind = engine::AudioEvent::Kind;

// IDLE_SOURCE_DIR has to be defined by the build. The tests read the data files in the source
// tree, so editing those files can change the results here.
const std::filesystem::path kData = std::filesystem::path(IDLE_SOURCE_DIR) / "data";
// As with other screens, the settings exist once for each orientation. Tests click in one copy and
// check the other to show that the two stay in step.
constexpr const char* kBody = "SettingsScreen/LandScape/SettingsPanel/Window/Window/Body";
constexpr const char* kBodyPort = "SettingsScreen/Portrait/SettingsPanelPort/Window/Window/Body";

// "MainScene" and a second world built from the same file under another name.
void RegisterTwoWorlds(engine::SceneManager& scenes) {
    // Used as the harness's registration callback, so it runs before any scene is loaded.
    RegisterAllScenes(scenes);
    engine::Result<scenes::WorldData> world = scenes::WorldData::Read(kData / "worlds" / "MainScene.json");
    // A failed ASSERT returns from this function only. The second world would then stay
    // unregistered while the calling test carries on.
    ASSERT_TRUE(world) << world.message();
    auto vegas = std::make_shared<scenes::WorldData>(std::move(world).value());
    vegas->worldName = "Las Vegas";
    // The lambda holds its own shared_ptr, so the world data outlives this function and is still
    // there whenever the scene is built.
    scenes.Register("Las Vegas", [vegas](engine::Scene& scene) { scenes::BuildWorldScene(scene, *vegas); });
}

// Runs the engine on silent audio, which records events instead of being listened to. Tests send
// numbered clicks or effects over the bus, advance time, then inspect the recorded events, the
// current music and the saved switches. Clips are registered in the constructor, before any test
// loads a scene. Events pile up until ClearEvents, so most checks clear them just before the
// action they measure.
struct SoundTest : ::testing::Test {
    harness::Harness h{RegisterTwoWorlds};

    SoundTest() { RegisterClips(); }
    void RegisterClips() {
        for (const char* clip : {"click", "refuse", "milestone", "reward", "coins", "purchase", "spin", "unlock", "tap"}) {
            // A name and a length are enough here, as no sound data is needed.
            h.engine().GetAudio().RegisterClip(clip, 0.2f);
        }
        for (const char* track : {"music_main", "music_vegas"}) h.engine().GetAudio().RegisterClip(track, 30.0f);
    }
    // Casting to a reference throws std::bad_cast if the engine runs another audio backend, so a
    // wrong setup stops the test at once instead of yielding a null pointer.
    engine::SilentAudio& Audio() { return dynamic_cast<engine::SilentAudio&>(h.engine().GetAudio()); }
    // Counts from the last ClearEvents, not from the start of the scene.
    size_t Plays(const char* clip) { return Audio().CountOf(Kind::PlayClip, clip); }
    // The clips the settings screen played: every clip start but the persistent tap.
    std::vector<std::string> ClickClips() {
        std::vector<std::string> out;
        for (const auto& e : Audio().events()) {
            if (e.kind == Kind::PlayClip && e.name != "tap") out.push_back(e.name);
        }
        return out;
    }
    // Stands for one button click. Numbers 1 to 8 choose a row of the click table, and the
    // persistent tap answers the same message.
    void Pop(int n) { h.engine().GetBus().Send("PopButton", engine::Payload(n)); }
    game::SettingScript& Settings() { return h.Component<game::SettingScript>("SettingsScreen/Sound"); }
    game::MusicManager& Music() { return h.Component<game::MusicManager>("SettingsScreen/Music"); }
    void OpenSettings() { h.Component<game::GameManager>("Managers/GameManager").OnShowScreen(6); }
    // Loads the scene and opens its click gate with one silent click.
    void LoadWithGateOpen(const char* scene) {
        h.Load(scene);
        Pop(1);
        // The gate opens 0.5 s after the first click, so 0.6 s is just past it. Clearing
        // afterwards removes the tap of that click and whatever the scene start recorded.
        h.StepSeconds(0.6f);
        Audio().ClearEvents();
    }
};

TEST_F(SoundTest, TheFirstClickOfASceneIsSilentAndOneHalfASecondLaterIsHeard) {
    h.Load("MainScene");
    Pop(1);
    EXPECT_TRUE(ClickClips().empty());
    h.StepSeconds(0.25f);
    Pop(1);
    EXPECT_TRUE(ClickClips().empty()) << "the gate opens 0.5 s after the first click";
    // Now 0.55 s after the first click but only 0.3 s after the second. The third being heard
    // shows that a click during the wait does not start the wait again.
    h.StepSeconds(0.3f);
    Pop(1);
    EXPECT_EQ(ClickClips(), std::vector<std::string>{"click"});
    // The persistent tap played on each of the three.
    EXPECT_EQ(Plays("tap"), 3u);
}

TEST_F(SoundTest, EachNumberPlaysItsEntryAndOthersReplayTheLast) {
    h.Load("MainScene");
    // Before any clip is chosen, a number outside the table plays nothing.
    Pop(0);
    // The click numbered 0 plays nothing but still starts the gate's wait. The loop below relies
    // on that, since it sends its clicks with no further delay.
    h.StepSeconds(0.6f);
    Pop(9);
    EXPECT_TRUE(ClickClips().empty());

    struct Case {
        int n;
        const char* clip;
    };
    // Click numbers are one-based, so 1 is the first row and 8 the last. The order of the cases
    // matters: 0 and 9 repeat "unlock" because 8 came just before them, and -3 repeats "refuse"
    // because of the 2 before it.
    const Case cases[] = {{1, "click"}, {2, "refuse"}, {3, "milestone"}, {4, "reward"}, {5, "coins"},  {6, "purchase"},
                          {7, "spin"},  {8, "unlock"}, {0, "unlock"},    {9, "unlock"}, {2, "refuse"}, {-3, "refuse"}};
    for (const Case& c : cases) {
        Audio().ClearEvents();
        Pop(c.n);
        EXPECT_EQ(ClickClips(), std::vector<std::string>{c.clip}) << "PopButton " << c.n;
    }
}

TEST_F(SoundTest, WithSoundOffClicksAreSilentButTheTapAndTheEffectsStillPlay) {
    LoadWithGateOpen("MainScene");
    OpenSettings();
    ASSERT_TRUE(h.Click(std::string(kBody) + "/SoundRow/SoundBtn"));
    // The switch is saved under a key ending in the scene's name, with 1 for on and 2 for off. The
    // 0 passed to Load is the fallback, so it would show up if nothing had been saved.
    EXPECT_EQ(h.store().Load("SoundCheck_1MainScene", 0), 2);
    // The click went to the landscape button, so the portrait icons must follow.
    EXPECT_FALSE(h.Find(std::string(kBodyPort) + "/SoundRow/SoundBtn/IconOn")->activeSelf());
    EXPECT_TRUE(h.Find(std::string(kBodyPort) + "/SoundRow/SoundBtn/IconOff")->activeSelf());
    // Twice the gate's delay, so the silence below can only come from the switch.
    h.StepSeconds(1.0f);
    Audio().ClearEvents();
    Pop(1);
    Pop(6);
    EXPECT_TRUE(ClickClips().empty());
    EXPECT_EQ(Plays("tap"), 2u);
    // Effect numbers are zero-based, unlike click numbers: effect 4 is "coins", which a click
    // reaches with 5. Effects ignore the sound switch.
    h.engine().GetBus().Send("OnSoundFx", engine::Payload(4));
    EXPECT_EQ(ClickClips(), std::vector<std::string>{"coins"});

    // On again: heard at once, the gate is already open.
    ASSERT_TRUE(h.Click(std::string(kBodyPort) + "/SoundRow/SoundBtn"));
    EXPECT_EQ(h.store().Load("SoundCheck_1MainScene", 0), 1);
    Audio().ClearEvents();
    Pop(1);
    EXPECT_EQ(ClickClips(), std::vector<std::string>{"click"});
}

TEST_F(SoundTest, AnEffectOutsideTheTableIsIgnored) {
    h.Load("MainScene");
    // The table has rows 0 to 7, so 8 is the first number past its end. Unlike an unknown click
    // number, an unknown effect does not replay the last clip.
    for (int n : {-1, 8, 100}) h.engine().GetBus().Send("OnSoundFx", engine::Payload(n));
    EXPECT_TRUE(ClickClips().empty());
    // Heard although no click has been sent in this scene, so effects do not wait for the click
    // gate.
    h.engine().GetBus().Send("OnSoundFx", engine::Payload(0));
    EXPECT_EQ(ClickClips(), std::vector<std::string>{"click"});
}

TEST_F(SoundTest, SavedSwitchValuesDecideSoundAndMusicAtStart) {
    struct Case {
        std::optional<int> saved;
        bool clicksHeard;
        bool musicPlays;
        int savedAfter;  // 0: the key stays absent
    };
    // An absent key counts as on and is written back as 1, while a value already saved is kept as
    // it is, even the unexpected 5.
    const Case cases[] = {
        {std::nullopt, true, true, 1},
        {1, true, true, 1},
        {2, false, false, 2},
        {5, false, false, 5},  // neither: clicks off, the music neither started nor stopped
    };
    for (const Case& c : cases) {
        // Every row needs its own harness and store, because the switches are read when the scene
        // starts. The values must therefore be saved before Load.
        harness::Harness fresh(RegisterAllScenes);
        for (const char* clip : {"click", "tap", "music_main"}) fresh.engine().GetAudio().RegisterClip(clip, 30.0f);
        if (c.saved) {
            fresh.store().Save("SoundCheck_1MainScene", *c.saved);
            fresh.store().Save("musicCheck_1MainScene", *c.saved);
        }
        fresh.Load("MainScene");
        auto& audio = dynamic_cast<engine::SilentAudio&>(fresh.engine().GetAudio());
        const std::string label = c.saved ? std::to_string(*c.saved) : "absent";
        EXPECT_EQ(audio.isMusicPlaying(), c.musicPlays) << label;
        EXPECT_EQ(fresh.store().Load("SoundCheck_1MainScene", 0), c.savedAfter) << label;
        EXPECT_EQ(fresh.store().Load("musicCheck_1MainScene", 0), c.savedAfter) << label;
        // This first click is the silent one that opens the gate; only the click after the wait is
        // counted.
        fresh.engine().GetBus().Send("PopButton", engine::Payload(1));
        fresh.StepSeconds(0.6f);
        audio.ClearEvents();
        fresh.engine().GetBus().Send("PopButton", engine::Payload(1));
        EXPECT_EQ(audio.CountOf(Kind::PlayClip, "click"), c.clicksHeard ? 1u : 0u) << label;
        // The video's pause and resume only touch music that is switched on.
        fresh.engine().GetBus().Send("OnMusicSuspend", engine::Payload(0));
        EXPECT_FALSE(audio.isMusicPlaying()) << label;
        // 0 suspends the music and 2 resumes it. Resuming brings it back only where the saved
        // switch is 1, so the rows with 2 and 5 stay quiet.
        fresh.engine().GetBus().Send("OnMusicSuspend", engine::Payload(2));
        EXPECT_EQ(audio.isMusicPlaying(), c.musicPlays) << label;
        // An empty optional never equals 5, so the row with no saved value skips this block. The
        // toggle turns 1 into 2, and both 2 and 5 into 1.
        if (c.saved == 5) {
            // The first toggle turns music on.
            fresh.Component<game::MusicManager>("SettingsScreen/Music").OnMusicController();
            EXPECT_TRUE(audio.isMusicPlaying());
            EXPECT_EQ(fresh.store().Load("musicCheck_1MainScene", 0), 1);
        }
    }
}

TEST_F(SoundTest, MusicFollowsItsSwitchAndTheVideosAndEndsWithItsScene) {
    h.Load("MainScene");
    EXPECT_EQ(Audio().currentMusic(), "music_main");
    OpenSettings();
    ASSERT_TRUE(h.Click(std::string(kBody) + "/MusicRow/MusicBtn"));
    EXPECT_FALSE(Audio().isMusicPlaying());
    EXPECT_EQ(h.store().Load("musicCheck_1MainScene", 0), 2);
    // The switch is now 2, and the resume message must respect it.
    h.engine().GetBus().Send("OnMusicSuspend", engine::Payload(2));
    EXPECT_FALSE(Audio().isMusicPlaying()) << "a video's end does not start music that is off";
    ASSERT_TRUE(h.Click(std::string(kBody) + "/MusicRow/MusicBtn"));
    EXPECT_TRUE(Audio().isMusicPlaying());
    // Only 0 and 2 mean anything to the music, so other numbers must leave it playing.
    for (int other : {1, 3, -1}) {
        h.engine().GetBus().Send("OnMusicSuspend", engine::Payload(other));
        EXPECT_TRUE(Audio().isMusicPlaying()) << other;
    }

    // Requests the change directly and takes one frame for it to go live, so the old track must
    // end with its scene.
    h.engine().GetScenes().LoadScene("LoadScene");
    h.Step();
    EXPECT_EQ(Audio().currentMusic(), "") << "the loading scene has no music";
    h.Load("Las Vegas");
    EXPECT_EQ(Audio().currentMusic(), "music_vegas");
}

TEST_F(SoundTest, BothSwitchesArePerScene) {
    LoadWithGateOpen("MainScene");
    // Both components call their toggle OnMusicController. On SettingScript it flips the click
    // sound, saved under SoundCheck_, and on MusicManager it flips the music, saved under
    // musicCheck_. musicNum() likewise reads each component's own switch.
    Settings().OnMusicController();
    Music().OnMusicController();
    h.Load("Las Vegas");
    RegisterClips();
    // The second world has no saved switches yet, so both start at 1 although "MainScene" has just
    // saved 2 for each.
    EXPECT_EQ(Settings().musicNum(), 1);
    EXPECT_EQ(Music().musicNum(), 1);
    EXPECT_TRUE(Audio().isMusicPlaying());
    EXPECT_EQ(h.store().Load("SoundCheck_1Las Vegas", 0), 1);
    EXPECT_EQ(h.store().Load("SoundCheck_1MainScene", 0), 2);
    EXPECT_EQ(h.store().Load("musicCheck_1MainScene", 0), 2);
    // Going back reads the saved 2 again, so the music stays off.
    h.Load("MainScene");
    EXPECT_EQ(Settings().musicNum(), 2);
    EXPECT_FALSE(Audio().isMusicPlaying());
}

TEST_F(SoundTest, AfterASceneChangeOneClickPlaysTheTapOnce) {
    h.Load("MainScene");
    // Makes sure the persistent object exists at all, as the checks below concern its duplicate
    // from the next scene.
    ASSERT_NE(h.engine().FindPersistent("AudioManager"), nullptr);
    // A click delivered in the very frame the next scene goes live, before the arriving copy
    // is freed, is still heard once.
    ASSERT_TRUE(h.engine().GetScenes().LoadScene("Las Vegas"));
    // The tiny delay keeps the message pending until the Step below, the same frame in which the
    // requested scene goes live.
    h.engine().GetBus().Send("PopButton", engine::Payload(1), 0.001f);
    Audio().ClearEvents();
    h.Step();
    EXPECT_EQ(h.SceneName(), "Las Vegas");
    // Two taps here would mean that the persistent copy and the newly arrived one both answered
    // the click.
    EXPECT_EQ(Plays("tap"), 1u);
    h.Step();
    Audio().ClearEvents();
    Pop(1);
    EXPECT_EQ(Plays("tap"), 1u);
    size_t copies = 0;
    // Adds the bool as 0 or 1. Roots already marked destroyed are left out, since they can still
    // be in the list.
    for (const auto& root : h.engine().persistentScene().roots()) copies += root->name() == "AudioManager" && !root->isDestroyed();
    EXPECT_EQ(copies, 1u);
}

TEST_F(SoundTest, TheLinkButtonsOpenTheirAddresses) {
    h.Load("MainScene");
    // Taking the links also empties the list, so anything opened earlier cannot mix with the
    // results.
    h.engine().GetDevice().TakeOpenedLinks();
    OpenSettings();
    // The buttons are pressed in the order of the expected list below, so a new button needs its
    // address at the matching place.
    for (const char* button : {"contactus", "rateme", "privacy", "likeus", "moregames"}) {
        ASSERT_TRUE(h.Click(std::string(kBody) + "/Links/" + button)) << button;
    }
    EXPECT_EQ(h.engine().GetDevice().TakeOpenedLinks(),
              (std::vector<std::string>{"mailto:support@example.com?subject=Feedback%20for%20Idle%20Empire&body=message",
                                        "https://www.example.com/idle-empire/store?id=com.example.idleempire",
                                        "https://www.example.com/idle-empire/privacy", "https://www.example.com/idle-empire/community",
                                        "https://www.example.com/idle-empire/games"}));
    // A name without a link is ignored, with nothing opened.
    Settings().BtnTapped("unknown");
    EXPECT_TRUE(h.engine().GetDevice().TakeOpenedLinks().empty());
}

TEST_F(SoundTest, CreditsReplaceTheSettingsAndShowTheProductName) {
    h.Load("MainScene");
    EXPECT_EQ(h.Text(std::string(kBody) + "/Version"), "Ver 0.1.0");
    EXPECT_EQ(h.Text(std::string(kBodyPort) + "/Version"), "Ver 0.1.0");
    OpenSettings();
    // Opened from the portrait copy and closed from the landscape one; each action must switch
    // both copies.
    ASSERT_TRUE(h.Click(std::string(kBodyPort) + "/Links/credits"));
    for (const char* copy : {"SettingsScreen/LandScape/SettingsPanel", "SettingsScreen/Portrait/SettingsPanelPort"}) {
        // Credits is a sibling of Window inside the same panel, so the panel stays and only these
        // two swap.
        EXPECT_FALSE(h.Find(std::string(copy) + "/Window")->activeSelf()) << copy;
        EXPECT_TRUE(h.Find(std::string(copy) + "/Credits")->activeSelf()) << copy;
        EXPECT_EQ(h.Text(std::string(copy) + "/Credits/Window/Title"), "Idle Empire") << copy;
    }
    ASSERT_TRUE(h.Click("SettingsScreen/LandScape/SettingsPanel/Credits/Window/Body/closecredits"));
    EXPECT_TRUE(h.Find("SettingsScreen/Portrait/SettingsPanelPort/Window")->activeSelf());
    EXPECT_FALSE(h.Find("SettingsScreen/Portrait/SettingsPanelPort/Credits")->activeSelf());
}

TEST(SoundLinks, EscapingAsAFormWithBlanksAsPercentTwenty) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A literal plus becomes %2B, so it cannot be confused with a blank. Escaping works on bytes:
    // the accented letter is two bytes in UTF-8 and yields two escapes, %C3%A9.
    for (const Case& c : {Case{"a b+c", "a%20b%2Bc"}, Case{"Feedback for Idle Empire", "Feedback%20for%20Idle%20Empire"},
                          Case{"a&b=c?d", "a%26b%3Dc%3Fd"}, Case{"", ""}, Case{"caf\xC3\xA9", "caf%C3%A9"}}) {
        EXPECT_EQ(game::SettingScript::MyEscapeURL(c.in), c.out) << c.in;
    }
}

TEST(SettingsData, TheShippedTablesRead) {
    engine::Result<scenes::AudioSettings> audio = scenes::AudioSettings::Read(kData / "settings" / "audio.json");
    ASSERT_TRUE(audio) << audio.message();
    // The order is part of the contract, because clicks and effects pick their clips by row
    // number.
    EXPECT_EQ(audio->clipTable,
              (std::vector<std::string>{"click", "refuse", "milestone", "reward", "coins", "purchase", "spin", "unlock"}));
    EXPECT_EQ(audio->tapClip, "tap");
    EXPECT_EQ(audio->music.at("MainScene"), "music_main");
    EXPECT_EQ(audio->music.at("Chicago"), "music_chicago");
    EXPECT_EQ(audio->music.at("JapanEvent"), "music_event");
    // Uses count because at() would throw for a key that is absent, and absence is what is
    // expected here.
    EXPECT_EQ(audio->music.count("LoadScene"), 0u);
    // Every clip the table names has a recipe.
    for (const std::string& clip : audio->clipTable) EXPECT_TRUE(std::filesystem::exists(kData / "audio" / (clip + ".json"))) << clip;
    // Guards against a track name in the table with no matching file under data/audio.
    for (const auto& [scene, track] : audio->music) EXPECT_TRUE(std::filesystem::exists(kData / "audio" / (track + ".json"))) << track;
    EXPECT_TRUE(std::filesystem::exists(kData / "audio" / (audio->tapClip + ".json")));

    engine::Result<scenes::LinkSettings> links = scenes::LinkSettings::Read(kData / "settings" / "links.json");
    ASSERT_TRUE(links) << links.message();
    EXPECT_EQ(links->supportMail, "support@example.com");
}

TEST(SettingsData, BadTablesNameTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Three valid fields without the surrounding braces, so that the mail cases below can add to
    // them and fail on the mail address alone.
    const std::string goodLinks = R"("likeus": "https://a.example", "moregames": "https://b.example", "privacy": "https://c.example")";
    // The "t" passed to Parse names the source and starts each message. Reading stops at the first
    // bad field: the rows with a wrong "likeus" lack the other fields too, yet only "likeus" is
    // reported. An address with an empty host is refused like one with another scheme.
    const std::vector<Case> links = {
        {"[]", "t: must hold one JSON object"},
        {"{", "t: not valid JSON"},
        {R"({"moregames": "https://b.example"})", "t: field \"likeus\" is missing"},
        {R"({"likeus": "file:///etc/passwd"})", "t: field \"likeus\" must be an http or https address"},
        {R"({"likeus": "https:///x"})", "t: field \"likeus\" must be an http or https address"},
        {R"({"likeus": 3})", "t: field \"likeus\" must be a text"},
    };
    for (const Case& c : links) {
        engine::Result<scenes::LinkSettings> read = scenes::LinkSettings::Parse(c.text, "t");
        // Has to be an ASSERT, since the message below is meaningful only for a failed read.
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.message(), c.message);
    }
    // In turn: no @ sign, a domain without a dot, an added query, a blank, an empty name before
    // the @, and two @ signs.
    for (const char* mail : {"nobody", "a@b", "a@b.example?cc=x@y.example", "a b@c.example", "@c.example", "a@@c.example"}) {
        // The rate link must be present and valid too, or the read could fail on it before
        // reaching the mail address.
        const std::string text = "{" + goodLinks + R"(, "GplayRateMeLink": "https://d.example/?id=", "supportMail": ")" + mail + "\"}";
        engine::Result<scenes::LinkSettings> read = scenes::LinkSettings::Parse(text, "t");
        ASSERT_FALSE(read) << mail;
        EXPECT_EQ(read.message(), "t: field \"supportMail\" must be a plain mail address") << mail;
    }

    // Row numbers in messages are zero-based, so the empty eighth name is reported as
    // clipTable[7]. A bad entry inside "music" is named with its scene after a dot.
    const std::vector<Case> audio = {
        {R"({"clipTable": ["a","b","c","d","e","f","g"], "tapClip": "t", "music": {}})", "t: field \"clipTable\" must have 8 rows, has 7"},
        {R"({"clipTable": ["a","b","c","d","e","f","g",""], "tapClip": "t", "music": {}})", "t: field \"clipTable[7]\" must not be empty"},
        {R"({"clipTable": ["a","b","c","d","e","f","g","h"], "music": {}})", "t: field \"tapClip\" is missing"},
        {R"({"clipTable": ["a","b","c","d","e","f","g","h"], "tapClip": "t", "music": {"MainScene": 1}})",
         "t: field \"music.MainScene\" must be a text"},
        {R"({"clipTable": ["a","b","c","d","e","f","g","h"], "tapClip": "t"})", "t: field \"music\" is missing"},
    };
    for (const Case& c : audio) {
        engine::Result<scenes::AudioSettings> read = scenes::AudioSettings::Parse(c.text, "t");
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.message(), c.message);
    }
}

}  // namespace

}  // namespace scenes_test
