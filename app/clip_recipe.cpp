/*
 * Reads JSON sound recipes and turns them into checked ClipRecipe values for the synthesizer.
 * LoadFolder goes through a folder's .json files in name order, and Parse checks each one through
 * a Reader that remembers the first error. Note names become frequencies through ParseNotes and
 * NoteFrequency. Limits apply per field, per clip and per folder; a recipe that breaks one is
 * reported and left out while the others still load.
 */
#include "app/clip_recipe.h"

#include "app/synthesizer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {
namespace {

using Json = nlohmann::json;

// Reads optional fields of one JSON object and keeps the first error. After an error each read
// returns its fallback, so a caller can read a run of fields and test error once at the end. The
// node is held by reference and must outlive the Reader.
struct Reader {
    const Json& node;
    std::string where;
    std::string error;

    float Number(const char* field, float fallback, float lo, float hi) {
        // The contains test is required: indexing a const object with a missing key is undefined
        // in this JSON library.
        if (!error.empty() || !node.contains(field)) return fallback;
        const Json& v = node[field];
        if (!v.is_number()) {
            error = where + field + ": not a number";
            return fallback;
        }
        const auto value = v.get<float>();
        // Both ends are allowed. The range applies only to values in the file, not to the
        // fallback, so a fallback may lie outside it to mark a missing field.
        if (!(value >= lo && value <= hi)) {
            std::ostringstream s;
            s << where << field << ": " << value << " is outside " << lo << ".." << hi;
            error = s.str();
            return fallback;
        }
        return value;
    }
    std::string String(const char* field, const std::string& fallback) {
        if (!error.empty() || !node.contains(field)) return fallback;
        if (!node[field].is_string()) {
            error = where + field + ": not a string";
            return fallback;
        }
        return node[field].get<std::string>();
    }
};

// Returns false for an unknown name and leaves wave as it was.
bool ParseWave(const std::string& name, Wave& wave) {
    if (name == "sine") wave = Wave::Sine;
    else if (name == "square") wave = Wave::Square;
    else if (name == "triangle") wave = Wave::Triangle;
    else if (name == "saw") wave = Wave::Saw;
    else return false;
    return true;
}

// "C5 E5:0.5 - G5:2": a note or "-" (a rest), then optionally ":beats".
bool ParseNotes(const std::string& text, std::vector<SynthPart::Note>& notes, std::string& bad) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        SynthPart::Note note;
        std::string pitch = token;
        if (const size_t colon = token.find(':'); colon != std::string::npos) {
            pitch = token.substr(0, colon);
            const std::string beats = token.substr(colon + 1);
            char* end = nullptr;
            note.beats = std::strtof(beats.c_str(), &end);
            // The end pointer rejects trailing text such as "2x". The negated comparison also
            // rejects NaN, which strtof accepts as input, and the upper bound rejects infinity.
            if (beats.empty() || *end != '\0' || !(note.beats > 0.0f) || note.beats > 64.0f) {
                bad = token;
                return false;
            }
        }
        // A rest skips the lookup and keeps the note's default frequency; "-:2" is a rest of two
        // beats. A token such as ":2" has an empty pitch and fails in NoteFrequency.
        if (pitch != "-") {
            note.frequency = ClipRecipe::NoteFrequency(pitch);
            if (note.frequency <= 0.0f) {
                bad = token;
                return false;
            }
        }
        notes.push_back(note);
    }
    // Text without a single token is an error too, which also covers a tune with no "notes" field.
    if (notes.empty()) bad = "(none)";
    return !notes.empty();
}

std::string Seconds(float seconds) {
    std::ostringstream s;
    s << seconds;
    return s.str();
}

}  // namespace

// Equal-tempered pitch from a letter, an optional # or b and one octave digit 0 to 8, or 0 for
// anything else. A4 gives 440 Hz; C5 is 3 semitones above it, 440 * 2^(3/12), about 523.25 Hz.
float ClipRecipe::NoteFrequency(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return 0.0f;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // May go below 0, which the sum further down absorbs: Cb4 gives -1 - 9 = -10 semitones
        // from A4, the same as B3 with -12 + 11 - 9.
        --semitone;
        ++i;
    }
    // The length test comes first, so for "C#" the missing octave digit is never read. It also
    // rejects anything after the digit.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0.0f;
    const int octave = name[i] - '0';
    // Octaves begin at C while the reference is A, 9 semitones higher, hence the -9.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
}

engine::Result<ClipRecipe> ClipRecipe::Parse(std::string_view text, const std::string& name, const std::string& source) {
    // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next
    // line.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return engine::Result<ClipRecipe>::Fail(source + ": not valid JSON");
    if (!root.is_object()) return engine::Result<ClipRecipe>::Fail(source + ": expected an object");
    ClipRecipe recipe;
    recipe.name = name;
    Reader top{root, source + ": ", {}};
    const std::string kind = top.String("kind", "effect");
    // The error test keeps an earlier message: a "kind" that is not a string has already been
    // reported by the Reader.
    if (kind == "music") recipe.kind = ClipKind::Music;
    else if (kind != "effect" && top.error.empty()) top.error = source + ": kind: '" + kind + "' is not effect or music";
    recipe.volume = top.Number("volume", 1.0f, 0.0f, 1.0f);
    if (!top.error.empty()) return engine::Result<ClipRecipe>::Fail(top.error);
    if (!root.contains("parts") || !root["parts"].is_array() || root["parts"].empty()) {
        return engine::Result<ClipRecipe>::Fail(source + ": parts: expected a non-empty list");
    }
    const Json& parts = root["parts"];
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string where = source + ": parts[" + std::to_string(i) + "].";
        // Drops the trailing dot, so the message reads "parts[2]: expected an object".
        if (!parts[i].is_object()) return engine::Result<ClipRecipe>::Fail(where.substr(0, where.size() - 1) + ": expected an object");
        Reader r{parts[i], where, {}};
        SynthPart part;
        // Required, unlike most fields: the empty fallback matches no type and ends in the failure
        // below.
        const std::string type = r.String("type", "");
        if (type == "tone") part.type = SynthPart::Type::Tone;
        else if (type == "chirp") part.type = SynthPart::Type::Chirp;
        else if (type == "noise") part.type = SynthPart::Type::Noise;
        else if (type == "tune") part.type = SynthPart::Type::Tune;
        else return engine::Result<ClipRecipe>::Fail(where + "type: '" + type + "' is not tone, chirp, noise or tune");
        const std::string wave = r.String("wave", "sine");
        if (r.error.empty() && !ParseWave(wave, part.wave)) r.error = where + "wave: '" + wave + "' is not sine, square, triangle or saw";
        // -1 lies outside the allowed 0 to 60, so a part without "at" can be told from one that
        // starts at 0.
        part.start = r.Number("at", -1.0f, 0.0f, 60.0f);
        part.volume = r.Number("volume", 1.0f, 0.0f, 1.0f);
        part.attack = r.Number("attack", part.attack, 0.0f, 5.0f);
        part.release = r.Number("release", part.release, 0.0f, 5.0f);
        switch (part.type) {
            case SynthPart::Type::Tone:
                part.frequency = r.Number("frequency", 440.0f, 20.0f, 20000.0f);
                part.duration = r.Number("duration", 0.1f, 0.001f, 30.0f);
                break;
            case SynthPart::Type::Chirp:
                part.frequency = r.Number("from", 440.0f, 20.0f, 20000.0f);
                part.toFrequency = r.Number("to", 880.0f, 20.0f, 20000.0f);
                part.duration = r.Number("duration", 0.1f, 0.001f, 30.0f);
                break;
            case SynthPart::Type::Noise:
                part.duration = r.Number("duration", 0.1f, 0.001f, 30.0f);
                part.lowpass = r.Number("lowpass", 0.0f, 0.0f, 20000.0f);
                break;
            case SynthPart::Type::Tune: {
                part.bpm = r.Number("bpm", 120.0f, 20.0f, 1000.0f);
                // Read a second time because a tune has its own fallbacks; a value given in the
                // file comes out the same as before.
                part.attack = r.Number("attack", 0.01f, 0.0f, 5.0f);
                part.release = r.Number("release", 0.08f, 0.0f, 5.0f);
                const std::string notes = r.String("notes", "");
                std::string bad;
                if (r.error.empty() && !ParseNotes(notes, part.notes, bad)) r.error = where + "notes: bad note '" + bad + "'";
                float beats = 0.0f;
                for (const auto& n : part.notes) beats += n.beats;
                // A tune's length follows from its notes: "E5:0.5 G5:2" is 2.5 beats, at 120 bpm
                // 1.25 s. The bpm is at least 20 or the fallback, so the division never meets
                // zero.
                part.duration = beats * 60.0f / part.bpm;
                break;
            }
        }
        if (!r.error.empty()) return engine::Result<ClipRecipe>::Fail(r.error);
        recipe.parts.push_back(std::move(part));
    }
    // Every second here is synthesised at start-up and held in memory.
    float partSeconds = 0.0f;
    // Checked apart from the clip's length because parts may overlap: many long parts played
    // together make a short clip that still costs much synthesis.
    for (const SynthPart& part : recipe.parts) partSeconds += part.duration;
    const float length = Synthesizer::TotalDuration(recipe);
    if (!(length <= kLongestClipSeconds)) {
        return engine::Result<ClipRecipe>::Fail(source + ": the clip lasts " + Seconds(length) + " s, longer than " +
                                                Seconds(kLongestClipSeconds) + " s");
    }
    if (!(partSeconds <= kMostPartSeconds)) {
        return engine::Result<ClipRecipe>::Fail(source + ": its parts last " + Seconds(partSeconds) + " s together, more than " +
                                                Seconds(kMostPartSeconds) + " s");
    }
    return recipe;
}

// Returns the recipes that loaded and appends one message to errors for each file left out. A
// folder that cannot be opened gives one message and an empty list.
std::vector<ClipRecipe> ClipRecipe::LoadFolder(const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::vector<ClipRecipe> recipes;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        errors.push_back(folder.string() + ": " + ec.message());
        return recipes;
    }
    // Directory order is unspecified. Sorting makes the result, and which clips the folder limit
    // leaves out, the same on each machine.
    std::sort(files.begin(), files.end());
    float total = 0.0f;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            errors.push_back(file.string() + ": cannot read");
            continue;
        }
        // The clip's name is the file name without its extension, so coin.json becomes "coin".
        auto parsed = Parse(text.str(), file.stem().string(), file.string());
        if (!parsed) {
            errors.push_back(parsed.message());
            continue;
        }
        const float length = Synthesizer::TotalDuration(*parsed);
        // A clip that does not fit adds nothing to the total and the loop goes on, so a shorter
        // one later in the order can still get in.
        if (total + length > kMostFolderSeconds) {
            errors.push_back(file.string() + ": left out, the clips before it already last " + Seconds(total) + " of the " +
                             Seconds(kMostFolderSeconds) + " s a start may synthesise");
            continue;
        }
        total += length;
        recipes.push_back(std::move(parsed).value());
    }
    return recipes;
}

}  // namespace app
