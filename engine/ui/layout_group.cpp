/*
 * Measures a group's active children and writes their anchors, positions and sizes. Setters and
 * change notices only raise the dirty flag; LateUpdate then runs one Rebuild for however many
 * changes came before it. Rebuild works from the inside out: self-sizing child groups first, then
 * this group's own fitted size, then the placing of children inside that size.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_frame.h"

namespace engine {
namespace {
// The anchored position locates the pivot, not the corner, so the pivot's share of the size is
// added: x 20, width 100 and pivot 0.5 give position 70, which puts the left edge back at 20.
void PlaceAt(RectTransform& rt, float x, float y, Vec2 size) {
    rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.SetAnchoredPosition({x + rt.pivot().x * size.x, y + rt.pivot().y * size.y});
    rt.SetSizeDelta(size);
}

Vec2 GroupSize(const SceneObject& object) { return UiFrame::Of(object).rect.Size(); }
}  // namespace

std::vector<RectTransform*> LayoutGroup::ActiveChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject().children()) {
        // Checks the child's own active flag, so a group under an inactive parent still counts its
        // children; destroyed ones may still be in the list.
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::ChildSize(const RectTransform& child, Vec2 groupSize) const {
    if (m_kind == LayoutKind::Grid) return m_cellSize;
    // Resolving against the group's rect turns stretched anchors into a real size before PlaceAt
    // collapses them to the top-left corner.
    Vec2 size = child.LocalRectIn({0.0f, 0.0f, groupSize.x, groupSize.y}).Size();
    if (m_crossAxis == CrossAxisSize::Fill) {
        if (m_kind == LayoutKind::Vertical) size.x = groupSize.x - m_padding.left - m_padding.right;
        else size.y = groupSize.y - m_padding.top - m_padding.bottom;
    }
    return size;
}

int LayoutGroup::GridColumns(float innerWidth, size_t count) const {
    if (m_columns > 0) return m_columns;
    // When the width follows the children it cannot also decide the column count, so everything
    // goes in one row; an empty group still gets one column to divide by.
    if (m_fit == LayoutFit::Width || m_fit == LayoutFit::Both) return std::max<int>(1, static_cast<int>(count));
    const float step = m_cellSize.x + m_spacing.x;
    if (step <= 0.0f) return 1;
    // The last column has no gap after it, so one gap is added to the width first: 430 wide with
    // cells of 100 and gaps of 10 gives 440 / 110 = 4 columns, where 430 / 110 would give 3.
    return std::max(1, static_cast<int>(std::floor((innerWidth + m_spacing.x) / step)));
}

Vec2 LayoutGroup::PreferredSize() const {
    const auto children = ActiveChildren();
    const Vec2 groupSize = GroupSize(gameObject());
    const float padX = m_padding.left + m_padding.right;
    const float padY = m_padding.top + m_padding.bottom;
    const size_t n = children.size();
    if (m_kind == LayoutKind::Grid) {
        const int columns = GridColumns(groupSize.x - padX, n);
        // Rounds up so a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
        // rows.
        const size_t rows = n == 0 ? 0 : (n + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
        const size_t usedColumns = std::min(n, static_cast<size_t>(columns));
        const auto Extent = [](size_t count, float cell, float gap) {
            // The zero case is needed because count - 1 is unsigned and would wrap to a huge
            // number of gaps.
            return count == 0 ? 0.0f : static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
        };
        return {padX + Extent(usedColumns, m_cellSize.x, m_spacing.x), padY + Extent(rows, m_cellSize.y, m_spacing.y)};
    }
    const bool vertical = m_kind == LayoutKind::Vertical;
    float along = 0.0f;
    float across = 0.0f;
    for (const RectTransform* child : children) {
        // The cross size a child would fill is not a preference, so measure its own size.
        const Vec2 size = child->LocalRectIn({0.0f, 0.0f, groupSize.x, groupSize.y}).Size();
        along += vertical ? size.y : size.x;
        across = std::max(across, vertical ? size.x : size.y);
    }
    if (n > 1) along += static_cast<float>(n - 1) * (vertical ? m_spacing.y : m_spacing.x);
    return vertical ? Vec2{padX + across, padY + along} : Vec2{padX + along, padY + across};
}

void LayoutGroup::ApplyFit(Vec2 preferred) {
    // A canvas keeps its reference size, so it is not fitted to its children.
    if (m_fit == LayoutFit::None || gameObject().GetComponent<Canvas>()) return;
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const SceneObject* parent = gameObject().parent();
    const Vec2 parentSize = parent ? GroupSize(*parent) : Vec2{};
    Vec2 delta = rt->sizeDelta();
    // The size delta is what remains beyond the anchor span: preferring 200 with anchors 0..1 in a
    // parent 300 wide stores -100, while point anchors store 200 itself.
    if (m_fit == LayoutFit::Width || m_fit == LayoutFit::Both)
        delta.x = preferred.x - (rt->anchorMax().x - rt->anchorMin().x) * parentSize.x;
    if (m_fit == LayoutFit::Height || m_fit == LayoutFit::Both)
        delta.y = preferred.y - (rt->anchorMax().y - rt->anchorMin().y) * parentSize.y;
    rt->SetSizeDelta(delta);
}

void LayoutGroup::Rebuild() {
    // Placing the children resizes them, which marks this group dirty again; that is our own doing.
    struct Clean {
        bool& dirty;
        // Runs on the grid's early return as well as at the end, so a late update already
        // requested finds nothing left to do.
        ~Clean() { dirty = false; }
    } clean{m_dirty};
    const auto children = ActiveChildren();
    for (RectTransform* child : children) {
        auto* nested = child->gameObject().GetComponent<LayoutGroup>();
        // Rebuilt even when not dirty; resizing a nested group notifies this one, which the guard
        // above also absorbs.
        if (nested && nested->enabled() && nested->fit() != LayoutFit::None) nested->Rebuild();
    }
    // Has to come before the group size is read below, because it may change that size.
    ApplyFit(PreferredSize());

    const Vec2 groupSize = GroupSize(gameObject());
    const float innerW = groupSize.x - m_padding.left - m_padding.right;
    const float innerH = groupSize.y - m_padding.top - m_padding.bottom;
    const float hf = AlignmentFactor(m_horizontal);
    const float vf = AlignmentFactor(m_vertical);

    if (m_kind == LayoutKind::Grid) {
        const size_t n = children.size();
        const int columns = GridColumns(innerW, n);
        // Measured again after the fit, since a new width can change how many columns fit.
        const Vec2 block = PreferredSize() - Vec2{m_padding.left + m_padding.right, m_padding.top + m_padding.bottom};
        // The free space is negative when the block is too big: a factor of 0 then overflows
        // right, 0.5 on both sides and 1 left.
        const float x0 = m_padding.left + (innerW - block.x) * hf;
        const float y0 = m_padding.top + (innerH - block.y) * vf;
        for (size_t i = 0; i < n; ++i) {
            const auto column = static_cast<float>(i % static_cast<size_t>(columns));
            const auto row = static_cast<float>(i / static_cast<size_t>(columns));
            PlaceAt(*children[i], x0 + column * (m_cellSize.x + m_spacing.x), y0 + row * (m_cellSize.y + m_spacing.y), m_cellSize);
        }
        return;
    }

    const bool vertical = m_kind == LayoutKind::Vertical;
    // Sizes are gathered before anything is placed because the starting cursor depends on their
    // total.
    std::vector<Vec2> sizes;
    float total = 0.0f;
    for (const RectTransform* child : children) {
        sizes.push_back(ChildSize(*child, groupSize));
        total += vertical ? sizes.back().y : sizes.back().x;
    }
    const float gap = vertical ? m_spacing.y : m_spacing.x;
    if (children.size() > 1) total += static_cast<float>(children.size() - 1) * gap;
    // With inner height 300, children totalling 240 with gaps, and middle alignment, stacking
    // starts 30 below the top padding.
    float cursor = vertical ? m_padding.top + (innerH - total) * vf : m_padding.left + (innerW - total) * hf;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vec2 size = sizes[i];
        if (vertical) {
            PlaceAt(*children[i], m_padding.left + (innerW - size.x) * hf, cursor, size);
            cursor += size.y + gap;
        } else {
            PlaceAt(*children[i], cursor, m_padding.top + (innerH - size.y) * vf, size);
            cursor += size.x + gap;
        }
    }
}

void LayoutGroup::LateUpdate() {
    if (m_dirty) Rebuild();
}

}  // namespace engine
