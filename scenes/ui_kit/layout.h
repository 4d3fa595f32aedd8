#pragma once
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/insets.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/vec2.h"

// Rows, columns and grids: a screen's landscape and portrait copies are two short layouts of
// the same named parts.
namespace scenes::ui_kit {

// The portrait main screen's menu bar along the bottom edge; screens scrolling above it leave this room.
inline constexpr float kPortraitBottomBarHeight = 124.0f;

struct LayoutOptions {
    float spacing = 12.0f;
    engine::Insets padding = engine::Insets::All(0.0f);
    engine::HorizontalAlignment horizontal = engine::HorizontalAlignment::Center;
    engine::VerticalAlignment vertical = engine::VerticalAlignment::Middle;
};

// Children left to right / top to bottom, in a group of the given size.
engine::SceneObject& MakeRow(engine::SceneObject& parent, std::string name, engine::Vec2 size, LayoutOptions options = {});
engine::SceneObject& MakeColumn(engine::SceneObject& parent, std::string name, engine::Vec2 size, LayoutOptions options = {});
// The same filling the parent less the margins.
engine::SceneObject& MakeStretchedColumn(engine::SceneObject& parent, std::string name, engine::Insets margins, LayoutOptions options = {});
// Equal cells filled row by row; columns 0 fits as many as the width allows.
engine::SceneObject& MakeGrid(engine::SceneObject& parent, std::string name, engine::Vec2 size, engine::Vec2 cell, int columns,
                              LayoutOptions options = {});

}  // namespace scenes::ui_kit
