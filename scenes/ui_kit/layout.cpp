/*
 * Builds containers in two steps: the widget helpers make an element, sized or stretched, then
 * AddGroup puts a LayoutGroup of the wanted kind on it and copies the options over. The caller
 * gets the container object back, adds children to it, and the group arranges them.
 */
#include "scenes/ui_kit/layout.h"

#include "scenes/ui_kit/widgets.h"

namespace scenes::ui_kit {
namespace {

// Shared by the four makers, so spacing, padding and alignment are applied alike. It returns the
// group because a grid still has its cell size and column count to set.
engine::LayoutGroup& AddGroup(engine::SceneObject& object, engine::LayoutKind kind, const LayoutOptions& options) {
    auto& group = object.AddComponent<engine::LayoutGroup>(kind);
    group.SetSpacing(options.spacing);
    group.SetPadding(options.padding);
    group.SetChildAlignment(options.horizontal, options.vertical);
    return group;
}

}  // namespace

engine::SceneObject& MakeRow(engine::SceneObject& parent, std::string name, engine::Vec2 size, LayoutOptions options) {
    engine::SceneObject& row = MakeElement(parent, std::move(name), size);
    AddGroup(row, engine::LayoutKind::Horizontal, options);
    return row;
}

engine::SceneObject& MakeColumn(engine::SceneObject& parent, std::string name, engine::Vec2 size, LayoutOptions options) {
    engine::SceneObject& column = MakeElement(parent, std::move(name), size);
    AddGroup(column, engine::LayoutKind::Vertical, options);
    return column;
}

engine::SceneObject& MakeStretchedColumn(engine::SceneObject& parent, std::string name, engine::Insets margins, LayoutOptions options) {
    engine::SceneObject& column = MakeStretched(parent, std::move(name), margins);
    AddGroup(column, engine::LayoutKind::Vertical, options);
    return column;
}

engine::SceneObject& MakeGrid(engine::SceneObject& parent, std::string name, engine::Vec2 size, engine::Vec2 cell, int columns,
                              LayoutOptions options) {
    engine::SceneObject& grid = MakeElement(parent, std::move(name), size);
    auto& group = AddGroup(grid, engine::LayoutKind::Grid, options);
    group.SetCellSize(cell);
    group.SetColumns(columns);
    return grid;
}

}  // namespace scenes::ui_kit
