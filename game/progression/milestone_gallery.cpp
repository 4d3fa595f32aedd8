/*
 * Prepares and paints the blocks of a milestone gallery for the trackers that own them. WireBlocks
 * runs once to attach taps and icons; ShowBlock can run whenever a block's state changes. Parts a
 * block lacks are skipped.
 */
#include "game/progression/milestone_gallery.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::milestone_gallery {
namespace {

engine::Image* ImageAt(engine::SceneObject& block, std::string_view path) {
    engine::SceneObject* object = block.Find(path);
    return object ? object->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

// Landscape and portrait blocks at the same position report the same index. Each call adds another
// listener, so wiring the same blocks twice would report each tap twice.
void WireBlocks(const Blocks& landscape, const Blocks& portrait, const std::string& icon, const std::function<void(int32_t)>& onTap) {
    for (const Blocks* blocks : {&landscape, &portrait}) {
        for (size_t i = 0; i < blocks->size(); ++i) {
            engine::SceneObject* block = (*blocks)[i].Get();
            if (!block) continue;
            auto* button = block->GetComponent<engine::Button>();
            if (!button) button = &block->AddComponent<engine::Button>();
            // The listener keeps its own copy of `onTap`, so the caller's function object need not
            // outlive this call.
            button->onClick().AddListener([onTap, i] { onTap(static_cast<int32_t>(i)); });
            if (engine::Image* image = ImageAt(*block, "SmallCircle/Icon")) image->SetSprite(icon);
        }
    }
}

void ShowBlock(engine::SceneObject& block, int32_t level, bool reached, engine::Color tint, std::string_view highlight) {
    if (engine::SceneObject* text = block.Child("Text")) {
        if (auto* t = text->GetComponent<engine::Text>()) t->SetText(std::to_string(level));
    }
    // Both state children are hidden before one is shown, so a block that changes from open to
    // reached doesn't keep the old picture.
    for (size_t child : {size_t{0}, size_t{1}}) {
        if (engine::SceneObject* state = block.Child(child)) state->SetActive(false);
    }
    if (engine::SceneObject* state = block.Child(reached ? size_t{0} : size_t{1})) state->SetActive(true);
    if (engine::Image* circle = ImageAt(block, "SmallCircle")) circle->SetColor(tint);
    engine::Image* big = ImageAt(block, highlight);
    if (auto* button = block.GetComponent<engine::Button>(); button && big) button->SetTargetGraphic(*big);
}

}  // namespace game::milestone_gallery
