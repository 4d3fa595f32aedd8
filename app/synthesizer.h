#pragma once
#include <cstdint>
#include <vector>

#include "app/clip_recipe.h"

namespace app {

// Renders clip recipes to mono samples, and samples to an in-memory WAV file that SDL_mixer
// loads like any other. The same recipe always gives the same samples (the noise is seeded).
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;

    // Samples in [-1, 1]; a recipe louder than that is scaled down, never clipped.
    static std::vector<float> Render(const ClipRecipe& recipe, int sampleRate = kSampleRate);
    // 16-bit PCM, mono.
    static std::vector<uint8_t> ToWav(const std::vector<float>& samples, int sampleRate = kSampleRate);
    // The clip's length in seconds; a part without "at" follows the one before it.
    static float TotalDuration(const ClipRecipe& recipe);
};

}  // namespace app
