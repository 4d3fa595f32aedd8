#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A sound the game can play: its length, and the recipe the app's synthesizer builds it from
// (opaque here; the silent backend needs only the length).
struct AudioClip {
    std::string name;
    float durationSeconds = 0.0f;
    std::string recipe;
};

// Names one playing clip; 0 is no voice.
struct VoiceId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const VoiceId&) const = default;
};

enum class AudioLoop { Once, Loop };

}  // namespace engine
