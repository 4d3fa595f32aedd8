/*
 * Renders clip recipes from inline JSON and measures the samples, then checks the recipe reader
 * itself. The synthesis tests go from JSON text through ClipRecipe::Parse to Synthesizer::Render,
 * and judge the result by length, peak and zero crossings instead of stored audio. The recipe
 * tests pin exact error texts, the limits on length, and how a folder of recipes is loaded, first
 * with temporary files and then with the project's own data folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>

#include <cmath>
#include <cstring>
#include <set>

#include "app/clip_recipe.h"
#include "app/synthesizer.h"

namespace app_test {

namespace {

using app::ClipRecipe;
using app::Synthesizer;

// A failed parse is reported with EXPECT, since gtest's ASSERT macros can't be used in a function
// that returns a value. The caller then goes on with an empty recipe, so one bad recipe may show
// up as several failures.
ClipRecipe Parse(const std::string& json) {
    auto parsed = ClipRecipe::Parse(json, "test", "test.json");
    EXPECT_TRUE(parsed.ok()) << parsed.message();
    return parsed.ok() ? parsed.value() : ClipRecipe{};
}

// Upward zero crossings per second in a stretch of samples: the pitch of a plain wave.
float Pitch(const std::vector<float>& s, size_t from, size_t to) {
    // Each sample is compared with the one before it, hence the start at from + 1. The rate is
    // divided by the whole stretch asked for, so `to` must be above `from` and no further than the
    // end of the samples, or the pitch reads too low. One crossing more or less over 18000 samples
    // moves the result by kSampleRate / 18000 Hz.
    int crossings = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i) crossings += s[i - 1] < 0.0f && s[i] >= 0.0f ? 1 : 0;
    return static_cast<float>(crossings) * Synthesizer::kSampleRate / static_cast<float>(to - from);
}

TEST(Synthesizer, ToneHasItsPitchLengthAndSilentEnds) {
    const auto samples =
        Synthesizer::Render(Parse(R"({"parts":[{"type":"tone","frequency":440,"duration":0.5,"attack":0.01,"release":0.05}]})"));
    ASSERT_EQ(samples.size(), static_cast<size_t>(Synthesizer::kSampleRate / 2));
    // Fading scales the wave without changing its sign, so attack and release don't disturb a
    // count of crossings.
    EXPECT_NEAR(Pitch(samples, 2000, 20000), 440.0f, 5.0f);
    // A wave that starts or stops away from zero is heard as a click.
    EXPECT_LT(std::abs(samples.front()), 0.01f);
    EXPECT_LT(std::abs(samples.back()), 0.01f);
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // The lower bound catches a tone that comes out too quiet, which the upper bound alone would
    // let pass.
    EXPECT_GT(peak, 0.9f);
    EXPECT_LE(peak, 1.0f);
}

TEST(Synthesizer, ChirpGlidesFromOnePitchToTheOther) {
    const auto samples = Synthesizer::Render(Parse(R"({"parts":[{"type":"chirp","from":300,"to":1200,"duration":1.0}]})"));
    const size_t n = samples.size();
    // The bounds leave room for the shape of the glide. A linear one covers 300 to 390 Hz in the
    // first tenth and 1110 to 1200 Hz in the last, well clear of 400 and 1000.
    EXPECT_LT(Pitch(samples, 0, n / 10), 400.0f);
    EXPECT_GT(Pitch(samples, n - n / 10, n), 1000.0f);
}

TEST(Synthesizer, NoiseIsRepeatableAndLowPassMakesItDuller) {
    const ClipRecipe bright = Parse(R"({"parts":[{"type":"noise","duration":0.2}]})");
    const ClipRecipe dull = Parse(R"({"parts":[{"type":"noise","duration":0.2,"lowpass":300}]})");
    // Whole vectors are compared for exact equality, so the noise has to start from the same state
    // on every render.
    EXPECT_EQ(Synthesizer::Render(bright), Synthesizer::Render(bright));
    // A duller noise crosses zero far less often.
    const auto a = Synthesizer::Render(bright), b = Synthesizer::Render(dull);
    EXPECT_GT(Pitch(a, 0, a.size()), 4.0f * Pitch(b, 0, b.size()));
}

TEST(Synthesizer, PartsFollowOneAnotherUnlessPlacedAndLoudMixesAreScaledDown) {
    const ClipRecipe recipe = Parse(R"({"parts":[
        {"type":"tone","frequency":500,"duration":0.2},
        {"type":"tone","frequency":700,"duration":0.3},
        {"type":"tone","frequency":900,"duration":0.1,"at":0.0}]})");
    // The first tone fills 0 to 0.2 s and the second follows to 0.5 s. The third is placed at 0
    // and ends at 0.1 s, so the total is the latest end, 0.5, and not the 0.6 s that the durations
    // add up to.
    EXPECT_FLOAT_EQ(Synthesizer::TotalDuration(recipe), 0.5f);
    const auto samples = Synthesizer::Render(recipe);
    EXPECT_EQ(samples.size(), static_cast<size_t>(Synthesizer::kSampleRate / 2));
    // Two tones overlap in the first 0.1 s and could add up to nearly 2. ASSERT stops at the first
    // sample out of range instead of reporting thousands.
    for (float s : samples) ASSERT_LE(std::abs(s), 1.0f);
}

TEST(Synthesizer, TuneLastsItsBeatsRestsIncluded) {
    // A note or rest without a number lasts one beat: C4 1, E4 0.5, rest 1, G4 2, rest 0.5. The
    // closing rest counts too, so the clip ends in silence and isn't cut after G4.
    const ClipRecipe tune = Parse(R"({"kind":"music","parts":[{"type":"tune","bpm":120,"notes":"C4 E4:0.5 - G4:2 -:0.5"}]})");
    EXPECT_EQ(tune.kind, app::ClipKind::Music);
    EXPECT_FLOAT_EQ(Synthesizer::TotalDuration(tune), 2.5f);  // 5 beats at half a second
    EXPECT_EQ(Synthesizer::Render(tune).size(), static_cast<size_t>(Synthesizer::kSampleRate * 5 / 2));
}

TEST(Synthesizer, WavDescribesItsSamples) {
    const std::vector<float> samples{0.0f, 1.0f, -1.0f, 0.5f};
    const auto wav = Synthesizer::ToWav(samples, 22050);
    // The header takes 44 bytes and the four samples two bytes each.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    // The rate is stored low byte first: 22050 is 0x5622, so the bytes are 0x22, 0x56 and 0.
    EXPECT_EQ(wav[24] | (wav[25] << 8) | (wav[26] << 16), 22050);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(wav[40], 8);
    // Joins the low and high byte, and the cast to int16_t brings the sign back: bytes 0x01 0x80
    // give 0x8001, which is -32767.
    const auto sample = [&wav](int i) { return static_cast<int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
    EXPECT_EQ(sample(1), 32767);
    // Full scale is 32767 both ways, so -32768 is not used for -1.
    EXPECT_EQ(sample(2), -32767);
    // 0.5 * 32767 is 16383.5, so the value must be rounded; cutting it off would give 16383.
    EXPECT_EQ(sample(3), 16384);
}

TEST(ClipRecipe, NotesNameTheirPitch) {
    struct Case {
        const char* name;
        float hz;
    };
    // Pitches follow equal temperament from A4: C4 lies nine semitones below, 440 * 2^(-9/12) =
    // 261.63. A name that can't be read gives 0: an unknown letter, a missing octave with or
    // without a sharp, or the octave 9.
    for (const Case& c : {Case{"A4", 440.0f}, Case{"A5", 880.0f}, Case{"C4", 261.63f}, Case{"F#3", 185.0f}, Case{"Bb2", 116.54f},
                          Case{"H4", 0.0f}, Case{"C", 0.0f}, Case{"C9", 0.0f}, Case{"C#", 0.0f}}) {
        EXPECT_NEAR(ClipRecipe::NoteFrequency(c.name), c.hz, 0.05f) << c.name;
    }
}

TEST(ClipRecipe, AMistakeNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Parts are counted from 0 in the messages. The limits work out as follows: 128 beats at 20
    // bpm take 3 s each, 384 s in all; five tones of 30 s in a row make 150 s. Nine such tones all
    // placed at 0 last only 30 s, but 270 s must be synthesised, which is why the sum has its own
    // limit.
    const Case cases[] = {
        {"{", "test.json: not valid JSON"},
        {"[]", "test.json: expected an object"},
        {R"({"parts":[]})", "test.json: parts: expected a non-empty list"},
        {R"({"kind":"loud","parts":[{"type":"tone"}]})", "test.json: kind: 'loud' is not effect or music"},
        {R"({"volume":2,"parts":[{"type":"tone"}]})", "test.json: volume: 2 is outside 0..1"},
        {R"({"parts":[{"type":"buzz"}]})", "test.json: parts[0].type: 'buzz' is not tone, chirp, noise or tune"},
        {R"({"parts":[{"type":"tone"},{"type":"tone","wave":"round"}]})",
         "test.json: parts[1].wave: 'round' is not sine, square, triangle or saw"},
        {R"({"parts":[{"type":"tone","frequency":"high"}]})", "test.json: parts[0].frequency: not a number"},
        {R"({"parts":[{"type":"chirp","to":5}]})", "test.json: parts[0].to: 5 is outside 20..20000"},
        {R"({"parts":[{"type":"tune","notes":"C4 X9"}]})", "test.json: parts[0].notes: bad note 'X9'"},
        {R"({"parts":[{"type":"tune","notes":""}]})", "test.json: parts[0].notes: bad note '(none)'"},
        // Lengths are capped: everything is synthesised at start and held in memory.
        {R"({"parts":[{"type":"tune","bpm":20,"notes":"C4:64 C4:64"}]})", "test.json: the clip lasts 384 s, longer than 120 s"},
        {R"({"parts":[{"type":"tone","duration":30},{"type":"tone","duration":30},{"type":"tone","duration":30},{"type":"tone","duration":30},{"type":"tone","duration":30}]})",
         "test.json: the clip lasts 150 s, longer than 120 s"},
        {R"({"parts":[{"type":"tone","at":0,"duration":30},{"type":"tone","at":0,"duration":30},{"type":"tone","at":0,"duration":30},{"type":"tone","at":0,"duration":30},{"type":"tone","at":0,"duration":30},{"type":"tone","at":0,"duration":30},{"type":"tone","at":0,"duration":30},{"type":"tone","at":0,"duration":30},{"type":"tone","at":0,"duration":30}]})",
         "test.json: its parts last 270 s together, more than 240 s"},
    };
    for (const Case& c : cases) {
        auto parsed = ClipRecipe::Parse(c.json, "test", "test.json");
        // Stops here on a recipe that wrongly parses, before its error text is read.
        ASSERT_FALSE(parsed.ok()) << c.json;
        EXPECT_EQ(parsed.message(), c.error);
    }
}

TEST(ClipRecipe, AFolderSynthesisesAtMostItsShareAndNamesWhatItLeavesOut) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("idle-recipes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Six tunes of 110 s: five fit in the 600 s a start may synthesise.
    for (int i = 0; i < 6; ++i) {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before LoadFolder reads it. 110 beats at 60 bpm stay under the 120 s a single
        // clip may last, so only the folder's limit can apply: five make 550 s, a sixth 660 s.
        std::ofstream(folder / ("tune" + std::to_string(i) + ".json"))
            << R"({"kind":"music","parts":[{"type":"tune","bpm":60,"notes":"C4:55 E4:55"}]})";
    }
    std::vector<std::string> errors;
    const auto recipes = ClipRecipe::LoadFolder(folder, errors);
    // Removed before the checks, because a failing ASSERT would leave the test and the folder
    // behind.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(recipes.size(), 5u);
    ASSERT_EQ(errors.size(), 1u);
    // That tune5 is the one left out means files are taken in order of name, not in whatever order
    // the file system lists them.
    EXPECT_NE(errors[0].find((folder / "tune5.json").string() + ": left out"), std::string::npos) << errors[0];
}

TEST(ClipRecipe, ShippedRecipesAllReadAndCoverTheClipTable) {
    std::vector<std::string> errors;
    const auto recipes = ClipRecipe::LoadFolder(std::filesystem::path(IDLE_SOURCE_DIR) / "data" / "audio", errors);
    // gtest builds the message only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::set<std::string> names;
    for (const auto& r : recipes) {
        names.insert(r.name);
        EXPECT_GT(Synthesizer::TotalDuration(r), 0.0f) << r.name;
        if (r.kind == app::ClipKind::Effect) {
            EXPECT_LT(Synthesizer::TotalDuration(r), 3.0f) << r.name;
        }
    }
    // Spells out the clip names that must each have a recipe; further recipes in the folder are
    // allowed.
    for (const char* needed : {"click", "refuse", "milestone", "reward", "coins", "purchase", "spin", "unlock", "music_main"}) {
        EXPECT_TRUE(names.contains(needed)) << needed;
    }
}

}  // namespace

}  // namespace app_test
