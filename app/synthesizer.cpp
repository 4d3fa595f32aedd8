/*
 * Turns a recipe's parts into one buffer of float samples and packs such a buffer into WAV bytes.
 * Each part is synthesised on its own and added into the buffer at its start time, so overlapping
 * parts sum. Volume and peak scaling come last, because the true peak is known once the sum is
 * complete. TotalDuration repeats the start rule of Render, so a change to one belongs in both.
 */
#include "app/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Square and saw stop at 0.8 while sine and triangle reach 1. The triangle starts at its trough:
// -1 at phase 0, 0 at 0.25 and 1 at 0.5.
float Oscillator(Wave wave, float phase) {
    // phase in cycles, [0, 1)
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5f ? 0.8f : -0.8f;
        case Wave::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Saw: return 0.8f * (2.0f * phase - 1.0f);
    }
    return 0.0f;
}

// Linear attack, linear release to silence at the end, so clips never click when they stop.
float Envelope(float t, float duration, float attack, float release) {
    float gain = 1.0f;
    if (attack > 0.0f && t < attack) gain = t / attack;
    const float left = duration - t;
    // Where attack and release overlap, the lower ramp wins. With a duration of 0.1 and both ramps
    // 0.08, the gain peaks at 0.625 halfway through.
    if (release > 0.0f && left < release) gain = std::min(gain, std::max(0.0f, left / release));
    return gain;
}

struct Noise {
    // The shifts map zero to itself, so the seed must not be zero.
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

void Mix(std::vector<float>& out, size_t at, const std::vector<float>& part) {
    // Grows the buffer with silence up to the end of the part; it is not shortened, so parts may
    // arrive in any time order.
    if (out.size() < at + part.size()) out.resize(at + part.size(), 0.0f);
    for (size_t i = 0; i < part.size(); ++i) out[at + i] += part[i];
}

std::vector<float> Voice(Wave wave, float from, float to, float duration, float volume, float attack, float release, int rate) {
    const auto count = static_cast<size_t>(std::lround(duration * static_cast<float>(rate)));
    std::vector<float> samples(count);
    float phase = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // Exponential glide, as pitch is heard.
        const float k = duration > 0.0f ? t / duration : 0.0f;
        // Both ends must be above zero. A glide from 220 to 880 passes 440 at its midpoint, and
        // equal ends give a steady tone.
        const float frequency = from * std::pow(to / from, k);
        samples[i] = volume * Envelope(t, duration, attack, release) * Oscillator(wave, phase);
        // Phase is accumulated instead of computed from t, so the wave stays continuous while the
        // frequency changes. Dropping whole cycles keeps it in the range Oscillator expects.
        phase += frequency / static_cast<float>(rate);
        phase -= std::floor(phase);
    }
    return samples;
}

}  // namespace

float Synthesizer::TotalDuration(const ClipRecipe& recipe) {
    float cursor = 0.0f, end = 0.0f;
    for (const SynthPart& part : recipe.parts) {
        const float start = part.start >= 0.0f ? part.start : cursor;
        cursor = start + part.duration;
        end = std::max(end, cursor);
    }
    return end;
}

std::vector<float> Synthesizer::Render(const ClipRecipe& recipe, int rate) {
    std::vector<float> out;
    float cursor = 0.0f;
    for (const SynthPart& part : recipe.parts) {
        const float start = part.start >= 0.0f ? part.start : cursor;
        // A negative start means "after the previous part", which need not be the latest end so
        // far. A part at 0.2 lasting 0.3 puts the next one at 0.5, even if an earlier part sounds
        // until 1.5. A tune also moves the cursor by its duration, not by the sum of its notes.
        cursor = start + part.duration;
        const auto at = static_cast<size_t>(std::lround(start * static_cast<float>(rate)));
        switch (part.type) {
            case SynthPart::Type::Tone:
                Mix(out, at, Voice(part.wave, part.frequency, part.frequency, part.duration, part.volume, part.attack, part.release, rate));
                break;
            case SynthPart::Type::Chirp:
                Mix(out, at,
                    Voice(part.wave, part.frequency, part.toFrequency, part.duration, part.volume, part.attack, part.release, rate));
                break;
            case SynthPart::Type::Noise: {
                const auto count = static_cast<size_t>(std::lround(part.duration * static_cast<float>(rate)));
                std::vector<float> samples(count);
                Noise noise;
                // One-pole low-pass: a lower cut-off gives a duller hiss.
                const float alpha = part.lowpass > 0.0f ? 1.0f - std::exp(-kTwoPi * part.lowpass / static_cast<float>(rate)) : 1.0f;
                // The filter starts from silence. A cut-off of 1000 at 44100 samples a second
                // gives an alpha near 0.13, so y covers 13% of the gap to each new value; an alpha
                // of 1 passes the noise unchanged.
                float y = 0.0f;
                for (size_t i = 0; i < count; ++i) {
                    y += alpha * (noise.Next() - y);
                    const float t = static_cast<float>(i) / static_cast<float>(rate);
                    samples[i] = part.volume * Envelope(t, part.duration, part.attack, part.release) * y;
                }
                Mix(out, at, samples);
                break;
            }
            case SynthPart::Type::Tune: {
                const float beat = 60.0f / part.bpm;
                float t = start;
                for (const SynthPart::Note& note : part.notes) {
                    const float length = note.beats * beat;
                    // A note without a positive frequency is a rest: it adds no samples but still
                    // moves t.
                    if (note.frequency > 0.0f) {
                        const auto noteAt = static_cast<size_t>(std::lround(t * static_cast<float>(rate)));
                        // Release is capped at the note's length. Uncapped, a 0.1 second note with
                        // a 0.4 second release would begin at a quarter of its gain.
                        Mix(out, noteAt,
                            Voice(part.wave, note.frequency, note.frequency, length, part.volume, part.attack,
                                  std::min(part.release, length), rate));
                    }
                    t += length;
                }
                // Music loops on its exact length, rests at the end included.
                const auto end = static_cast<size_t>(std::lround(t * static_cast<float>(rate)));
                if (out.size() < end) out.resize(end, 0.0f);
                break;
            }
        }
    }
    float peak = 0.0f;
    for (float& s : out) {
        s *= recipe.volume;
        peak = std::max(peak, std::abs(s));
    }
    // Dividing the whole clip by its peak keeps the balance between parts. Quieter clips are not
    // raised.
    if (peak > 1.0f) {
        for (float& s : out) s /= peak;
    }
    return out;
}

std::vector<uint8_t> Synthesizer::ToWav(const std::vector<float>& samples, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> wav(44 + static_cast<size_t>(dataBytes));
    size_t at = 0;
    auto text = [&](const char(&s)[5]) {
        for (int i = 0; i < 4; ++i) wav[at++] = static_cast<uint8_t>(s[i]);
    };
    // Shifting writes the low byte first, as WAV needs, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        wav[at++] = static_cast<uint8_t>(v & 0xFF);
        wav[at++] = static_cast<uint8_t>(v >> 8);
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame and bits per sample; all three must change together
    // if the format does.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (float s : samples) {
        // The scale is the same on both sides, so -1 becomes -32767.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(v));
    }
    return wav;
}

}  // namespace app
