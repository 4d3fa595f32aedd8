#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/color.h"

// What the milestone trackers share: level lookups, and the gallery blocks of their pages.
namespace game::milestone_gallery {

inline bool Has(const std::vector<int32_t>& levels, int32_t level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// The first entry with this level.
inline std::optional<size_t> FirstOf(const std::vector<int32_t>& levels, int32_t level) {
    const auto it = std::find(levels.begin(), levels.end(), level);
    if (it == levels.end()) return std::nullopt;
    return static_cast<size_t>(it - levels.begin());
}

using Blocks = std::vector<engine::Handle<engine::SceneObject>>;

// Gives every block of both copies a button that reports its index, and the icon `icon` in
// "SmallCircle/Icon".
void WireBlocks(const Blocks& landscape, const Blocks& portrait, const std::string& icon, const std::function<void(int32_t)>& onTap);

// One block's state: its level in "Text", child 0 (reached) or 1 (open) shown, "SmallCircle"
// tinted, and its button lighting the image at `highlight`.
void ShowBlock(engine::SceneObject& block, int32_t level, bool reached, engine::Color tint, std::string_view highlight);

}  // namespace game::milestone_gallery
