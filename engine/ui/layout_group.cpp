/*
 * Arranges active child rectangles in a column, row or grid. apply() measures the children,
 * replaces the sizes the container controls, works out the content size, resizes the container
 * when fitting, and only then gives each child its slot. Resizing has to come before placing
 * because it moves the container's edges, which the slots are measured from. Sizing and placement
 * share gridColumns(), so both wrap the grid by the same rule.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/rect_transform.h"

namespace sb::ui {

[[maybe_unused]] static const auto layoutGroupType = registerComponent<LayoutGroup>("LayoutGroup");

namespace {

struct Item {
    RectTransform* rect;
    Vec2 size;
};

// The active children with rectangles, measured inside the container's rectangle.
std::vector<Item> measure(const SceneObject& o, const Rect& own) {
    std::vector<Item> out;
    Mat4 unused;
    for (SceneObject* c : o.children())
        if (c->activeSelf() && !c->isDestroyed())
            if (auto* r = findKind<RectTransform>(*c)) {
                Rect cr;
                // The null matrix asks for the rectangle alone, so the parent matrix passed here
                // has no effect.
                r->resolve(own, unused, cr, nullptr);
                out.push_back({r, cr.size()});
            }
    return out;
}

// Puts a child's rectangle at `slot` (in the container's space), anchored top-left.
void placeChild(RectTransform& child, const Rect& container, const Rect& slot) {
    // Both anchors on one point make the anchor span zero, so sizeDelta is the child's full size.
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = slot.size();
    Vec2 topLeft{container.x, container.y + container.height};
    // The anchored position runs from the anchor to the child's pivot. With the container's
    // top-left at (-100, 50), a 50 by 30 slot at (-100, 20) and a centred pivot, the pivot lies at
    // (-75, 35) and the position is (25, -15).
    Vec2 pivotAt{slot.x + slot.width * child.pivot.x, slot.y + slot.height * child.pivot.y};
    child.anchoredPosition = pivotAt - topLeft;
}

}  // namespace

int LayoutGroup::gridColumns(float innerWidth, size_t count) const {
    if (columns > 0) return columns;
    // A width that follows the content gives nothing to wrap at, so all children share one row.
    // The floor of 1 keeps callers from dividing by zero.
    if (fitWidth) return std::max<int>(1, int(count));
    float step = cellSize.x + cellSpacing.x;
    if (step <= 0) return 1;
    // The last column needs no gap after it, so one spacing is added to the width first: 320 wide
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The small addend keeps float
    // rounding from dropping a column that fits exactly.
    return std::max(1, int(std::floor((innerWidth + cellSpacing.x) / step + 1e-4f)));
}

Vec2 LayoutGroup::contentSize() const {
    Rect own = RectTransform::of(object()).rect();
    auto items = measure(object(), own);
    std::vector<Vec2> sizes;
    for (const Item& i : items) sizes.push_back(i.size);
    return contentSize(own, sizes);
}

Vec2 LayoutGroup::contentSize(const Rect& own, const std::vector<Vec2>& sizes) const {
    size_t n = sizes.size();
    float padW = padding.left + padding.right, padH = padding.top + padding.bottom;
    if (layout == LayoutKind::Grid) {
        int cols = gridColumns(own.width - padW, n);
        int usedCols = std::min<int>(cols, int(n));
        // Rounds up, so 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        int rows = n == 0 ? 0 : int((n + size_t(cols) - 1) / size_t(cols));
        return {padW + float(usedCols) * cellSize.x + float(std::max(usedCols - 1, 0)) * cellSpacing.x,
                padH + float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * cellSpacing.y};
    }
    bool vertical = layout == LayoutKind::Vertical;
    float along = 0, across = 0;
    for (Vec2 s : sizes) {
        along += vertical ? s.y : s.x;
        across = std::max(across, vertical ? s.x : s.y);
    }
    if (n > 1) along += spacing * float(n - 1);
    return vertical ? Vec2{padW + across, padH + along} : Vec2{padW + along, padH + across};
}

void LayoutGroup::apply() {
    RectTransform& self = RectTransform::of(object());
    Rect own = self.rect();
    auto items = measure(object(), own);
    float padW = padding.left + padding.right, padH = padding.top + padding.bottom;

    // Children that follow the container's inner size get it before measuring.
    for (Item& i : items) {
        if (layout == LayoutKind::Vertical && controlChildWidth) i.size.x = own.width - padW;
        if (layout == LayoutKind::Horizontal && controlChildHeight) i.size.y = own.height - padH;
        if (layout == LayoutKind::Grid) i.size = cellSize;
    }
    std::vector<Vec2> sizes;
    for (const Item& i : items) sizes.push_back(i.size);
    Vec2 content = contentSize(own, sizes);
    if (fitWidth || fitHeight) {
        self.setSize({fitWidth ? content.x : own.width, fitHeight ? content.y : own.height});
        // Read again because the rectangle's origin is the pivot, so a new size also shifts its x
        // and y.
        own = self.rect();
    }
    Rect inner{own.x + padding.left, own.y + padding.bottom, own.width - padW, own.height - padH};
    Vec2 align = anchorFraction(childAlignment);
    // Padding is already outside the inner rectangle, so it must not count as content too.
    content = content - Vec2{padW, padH};
    // Free space splits by the alignment: none before the content when aligned top or left.
    float startX = inner.x + (inner.width - content.x) * align.x;
    // Y runs up, so placement starts at the top edge and goes down. With 100 units free and
    // align.y at 0.5, the content begins 50 below the inner top.
    float topY = inner.y + inner.height - (inner.height - content.y) * (1 - align.y);

    if (layout == LayoutKind::Grid) {
        int cols = gridColumns(inner.width, items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            int col = int(i % size_t(cols)), row = int(i / size_t(cols));
            float x = startX + float(col) * (cellSize.x + cellSpacing.x);
            // A slot's y is its bottom edge, hence the extra cell height. In 3 columns, item 4
            // lands in column 1, row 1.
            float y = topY - float(row) * (cellSize.y + cellSpacing.y) - cellSize.y;
            placeChild(*items[i].rect, own, {x, y, cellSize.x, cellSize.y});
        }
        return;
    }
    float cursorX = startX, cursorY = topY;
    for (const Item& i : items) {
        Vec2 s = i.size;
        if (layout == LayoutKind::Vertical) {
            // Across the column each child is aligned by its own width, not as part of the content
            // block.
            float x = inner.x + (inner.width - s.x) * align.x;
            placeChild(*i.rect, own, {x, cursorY - s.y, s.x, s.y});
            cursorY -= s.y + spacing;
        } else {
            float y = inner.y + (inner.height - s.y) * align.y;
            placeChild(*i.rect, own, {cursorX, y, s.x, s.y});
            cursorX += s.x + spacing;
        }
    }
}

}  // namespace sb::ui
