#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "game/common/scene_names.h"

// The timed events in the schedule document's order: the event screens take texts and icons by
// this position and enter each event's scene by its key.
namespace game::events {

struct EventEntry {
    std::string_view key;    // the schedule's member name, also a save key
    std::string_view scene;  // the scene the event is played in
};

inline constexpr std::array<EventEntry, 5> kEvents{{
    {"Japan_Event", scene_names::JapanEvent},
    {"Italy_Event", scene_names::ItalyEvent},
    {"ElectionDebate_Event", scene_names::ElectionDebateEvent},
    {"Russia_Event", scene_names::RussiaEvent},
    {"Chinatown_Event", scene_names::ChinatownEvent},
}};

// The position of a key among the five, or none for any other key.
inline std::optional<int> IndexOfKey(std::string_view key) {
    for (size_t i = 0; i < kEvents.size(); ++i) {
        if (kEvents[i].key == key) return static_cast<int>(i);
    }
    return std::nullopt;
}

// The scene of a key, or none for any other key.
inline std::optional<std::string_view> SceneOfKey(std::string_view key) {
    const std::optional<int> index = IndexOfKey(key);
    if (!index) return std::nullopt;
    return kEvents[static_cast<size_t>(*index)].scene;
}

// The position of an event scene, or none for any other scene.
inline std::optional<int> IndexOfScene(std::string_view scene) {
    for (size_t i = 0; i < kEvents.size(); ++i) {
        if (kEvents[i].scene == scene) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace game::events
