#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace app {

enum class Wave { Sine, Square, Triangle, Saw };
enum class ClipKind { Effect, Music };

// One sound of a recipe: a tone, a chirp (a glide between two pitches), a noise burst, or a
// tune (notes at a tempo). Times are in seconds.
struct SynthPart {
    enum class Type { Tone, Chirp, Noise, Tune };
    struct Note {
        float frequency = 0.0f;  // 0 is a rest
        float beats = 1.0f;
    };

    Type type = Type::Tone;
    Wave wave = Wave::Sine;
    float start = -1.0f;  // below 0: right after the part before
    float duration = 0.1f;
    float frequency = 440.0f;
    float toFrequency = 440.0f;
    float volume = 1.0f;
    float attack = 0.005f;
    float release = 0.05f;
    float lowpass = 0.0f;  // noise only; 0 leaves it unfiltered
    float bpm = 120.0f;
    std::vector<Note> notes;
};

// A clip the synthesizer makes at start, read from data/audio/NAME.json.
struct ClipRecipe {
    std::string name;
    ClipKind kind = ClipKind::Effect;
    float volume = 1.0f;
    std::vector<SynthPart> parts;

    // `source` names the file in error messages ("data/audio/click.json: parts[0].wave: ...").
    // A clip is at most kLongestClipSeconds long and its parts at most kMostPartSeconds
    // together; a folder synthesises at most kMostFolderSeconds of clips, later files beyond
    // that are left out with an error naming them.
    static constexpr float kLongestClipSeconds = 120.0f;
    static constexpr float kMostPartSeconds = 240.0f;
    static constexpr float kMostFolderSeconds = 600.0f;

    static engine::Result<ClipRecipe> Parse(std::string_view json, const std::string& name, const std::string& source);
    // Every *.json in the folder, sorted by name; a bad file is skipped with its error in `errors`.
    static std::vector<ClipRecipe> LoadFolder(const std::filesystem::path& folder, std::vector<std::string>& errors);
    // "A4" = 440 Hz; sharps "F#3", flats "Bb2"; 0 on error.
    static float NoteFrequency(std::string_view name);
};

}  // namespace app
