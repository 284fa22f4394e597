#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace sb {

[[maybe_unused]] static const auto layoutGroupType = registerComponent<LayoutGroup>("LayoutGroup");

namespace {

std::vector<RectTransform*> laidOut(const SceneObject& o) {
    std::vector<RectTransform*> out;
    for (SceneObject* c : o.children())
        if (c->activeSelf() && !c->isDestroyed())
            if (auto* r = c->get<RectTransform>()) out.push_back(r);
    return out;
}

// Puts a child's rectangle at `slot` (in the container's space), anchored top-left.
void placeChild(RectTransform& child, const Rect& container, const Rect& slot) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = slot.size();
    Vec2 topLeft{container.x, container.y + container.height};
    Vec2 pivotAt{slot.x + slot.width * child.pivot.x, slot.y + slot.height * child.pivot.y};
    child.anchoredPosition = pivotAt - topLeft;
}

}  // namespace

int LayoutGroup::gridColumns(float innerWidth, size_t count) const {
    if (columns > 0) return columns;
    if (fitWidth) return std::max<int>(1, int(count));
    float step = cellSize.x + cellSpacing.x;
    if (step <= 0) return 1;
    return std::max(1, int(std::floor((innerWidth + cellSpacing.x) / step + 1e-4f)));
}

Vec2 LayoutGroup::contentSize() const {
    auto kids = laidOut(object());
    size_t n = kids.size();
    float padW = padding.left + padding.right, padH = padding.top + padding.bottom;
    if (layout == LayoutKind::Grid) {
        Rect own = RectTransform::of(object()).rect();
        int cols = gridColumns(own.width - padW, n);
        int usedCols = std::min<int>(cols, int(n));
        int rows = n == 0 ? 0 : int((n + size_t(cols) - 1) / size_t(cols));
        return {padW + float(usedCols) * cellSize.x + float(std::max(usedCols - 1, 0)) * cellSpacing.x,
                padH + float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * cellSpacing.y};
    }
    bool vertical = layout == LayoutKind::Vertical;
    float along = 0, across = 0;
    for (RectTransform* k : kids) {
        Vec2 s = k->size();
        along += vertical ? s.y : s.x;
        across = std::max(across, vertical ? s.x : s.y);
    }
    if (n > 1) along += spacing * float(n - 1);
    return vertical ? Vec2{padW + across, padH + along} : Vec2{padW + along, padH + across};
}

void LayoutGroup::apply() {
    RectTransform& self = RectTransform::of(object());
    auto kids = laidOut(object());
    Rect own = self.rect();
    float padW = padding.left + padding.right, padH = padding.top + padding.bottom;

    // Children that follow the container's inner size get it before measuring.
    if (layout == LayoutKind::Vertical && controlChildWidth)
        for (RectTransform* k : kids) k->setSize({own.width - padW, k->size().y});
    if (layout == LayoutKind::Horizontal && controlChildHeight)
        for (RectTransform* k : kids) k->setSize({k->size().x, own.height - padH});

    if (fitWidth || fitHeight) {
        Vec2 want = contentSize();
        self.setSize({fitWidth ? want.x : own.width, fitHeight ? want.y : own.height});
        own = self.rect();
    }
    Rect inner{own.x + padding.left, own.y + padding.bottom, own.width - padW, own.height - padH};
    Vec2 align = anchorFraction(childAlignment);
    Vec2 content = contentSize() - Vec2{padW, padH};
    // Free space splits by the alignment: none before the content when aligned top or left.
    float startX = inner.x + (inner.width - content.x) * align.x;
    float topY = inner.y + inner.height - (inner.height - content.y) * (1 - align.y);

    if (layout == LayoutKind::Grid) {
        int cols = gridColumns(inner.width, kids.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            int col = int(i % size_t(cols)), row = int(i / size_t(cols));
            float x = startX + float(col) * (cellSize.x + cellSpacing.x);
            float y = topY - float(row) * (cellSize.y + cellSpacing.y) - cellSize.y;
            placeChild(*kids[i], own, {x, y, cellSize.x, cellSize.y});
        }
        return;
    }
    float cursorX = startX, cursorY = topY;
    for (RectTransform* k : kids) {
        Vec2 s = k->size();
        if (layout == LayoutKind::Vertical) {
            float x = inner.x + (inner.width - s.x) * align.x;
            placeChild(*k, own, {x, cursorY - s.y, s.x, s.y});
            cursorY -= s.y + spacing;
        } else {
            float y = inner.y + (inner.height - s.y) * align.y;
            placeChild(*k, own, {cursorX, y, s.x, s.y});
            cursorX += s.x + spacing;
        }
    }
}

}  // namespace sb
