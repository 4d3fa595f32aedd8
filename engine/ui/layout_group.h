#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/alignment.h"
#include "engine/ui/insets.h"
#include "engine/ui/vec2.h"

namespace engine {

class RectTransform;

enum class LayoutKind { Vertical, Horizontal, Grid };
// Across the stacking direction, children keep their own size or fill the group's inner size.
enum class CrossAxisSize { Keep, Fill };
// Which of the group's own dimensions follow its children (e.g. a scroll view's content).
enum class LayoutFit { None, Width, Height, Both };

// Arranges the active children that have a RectTransform: stacked top to bottom, left to right,
// or in a grid of equal cells filled row by row. Children are anchored to the group's top-left
// and keep their pivots. Rebuild() arranges now; otherwise it happens in LateUpdate once marked
// dirty: by a setting here, or when a child is added, removed, reordered, activated, deactivated,
// destroyed or resized, or the group's own rect changes size.
class LayoutGroup : public Component, public LateUpdatesWhenAsked {
public:
    explicit LayoutGroup(LayoutKind kind = LayoutKind::Vertical) : m_kind(kind) {}

    LayoutKind kind() const { return m_kind; }
    void SetKind(LayoutKind kind) {
        m_kind = kind;
        MarkDirty();
    }
    // Gap between neighbours (x between columns, y between rows; a list uses its own axis).
    Vec2 spacing() const { return m_spacing; }
    void SetSpacing(Vec2 spacing) {
        m_spacing = spacing;
        MarkDirty();
    }
    void SetSpacing(float spacing) { SetSpacing(Vec2{spacing, spacing}); }
    const Insets& padding() const { return m_padding; }
    void SetPadding(Insets padding) {
        m_padding = padding;
        MarkDirty();
    }
    // Where the block of children sits when it is smaller than the group, and where a child
    // sits across the stacking direction.
    void SetChildAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
        m_horizontal = horizontal;
        m_vertical = vertical;
        MarkDirty();
    }
    void SetCrossAxisSize(CrossAxisSize size) {
        m_crossAxis = size;
        MarkDirty();
    }
    // Grid cells.
    Vec2 cellSize() const { return m_cellSize; }
    void SetCellSize(Vec2 size) {
        m_cellSize = size;
        MarkDirty();
    }
    // Grid columns; 0 fits as many as the width allows.
    int columns() const { return m_columns; }
    void SetColumns(int columns) {
        m_columns = columns < 0 ? 0 : columns;
        MarkDirty();
    }
    LayoutFit fit() const { return m_fit; }
    void SetFit(LayoutFit fit) {
        m_fit = fit;
        MarkDirty();
    }

    void MarkDirty() {
        m_dirty = true;
        RequestLateUpdate();
    }
    bool dirty() const { return m_dirty; }
    // Child groups that size themselves are rebuilt first, so their sizes are known.
    void Rebuild();
    // The size the children need, padding included.
    Vec2 PreferredSize() const;

protected:
    void OnEnable() override { MarkDirty(); }
    void OnTransformChildrenChanged() override { MarkDirty(); }
    void OnRectTransformDimensionsChange() override { MarkDirty(); }
    void LateUpdate() override;

private:
    std::vector<RectTransform*> ActiveChildren() const;
    Vec2 ChildSize(const RectTransform& child, Vec2 groupSize) const;
    int GridColumns(float innerWidth, size_t count) const;
    void ApplyFit(Vec2 preferred);

    LayoutKind m_kind = LayoutKind::Vertical;
    Vec2 m_spacing;
    Insets m_padding;
    HorizontalAlignment m_horizontal = HorizontalAlignment::Left;
    VerticalAlignment m_vertical = VerticalAlignment::Top;
    CrossAxisSize m_crossAxis = CrossAxisSize::Keep;
    Vec2 m_cellSize{100.0f, 100.0f};
    int m_columns = 0;
    LayoutFit m_fit = LayoutFit::None;
    bool m_dirty = true;
};

}  // namespace engine
