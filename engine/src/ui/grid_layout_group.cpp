/*
 * Lays children out in equal cells, row by row from the left and from the top down. Arrange gets
 * the column count from Columns, aligns the block of cells inside the padded rectangle and places
 * each child by its index.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void GridLayoutGroup::Fields(Archive& a) {
    LayoutGroup::Fields(a);
    a.Field("cellSize", cellSize);
    a.Field("spacing", spacing);
    a.Field("constraint", constraint);
    a.Field("constraintCount", constraintCount);
    if (a.Loading() && !a.RefsOnly()) {
        if (int(constraint) < 0 || int(constraint) > 2)
            a.Fail("constraint: expected 0 (Flexible), 1 (FixedColumnCount) or 2 (FixedRowCount)");
        if (constraintCount < 1) a.Fail("constraintCount: expected 1 or more");
        if (cellSize.x < 0 || cellSize.y < 0) a.Fail("cellSize: cannot be negative");
    }
}

int GridLayoutGroup::Columns(int n, float innerWidth) const {
    if (n <= 0) return 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need (7 + 3 - 1) / 3 = 3 columns.
            return std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
        case Constraint::Flexible:
        default: {
            const float step = cellSize.x + spacing.x;
            // One spacing is added because a row has one gap fewer than cells: cells of 100 with
            // gaps of 10 in a width of 320 give 330 / 110 = 3. The tiny extra keeps rounding from
            // losing a column that just fits.
            const int fit = step > 0 ? int(std::floor((innerWidth + spacing.x + 1e-3f) / step)) : n;
            return std::max(1, fit);
        }
    }
}

void GridLayoutGroup::Arrange(const Rect& rect) {
    const auto& kids = Children();
    if (kids.empty()) return;
    const Rect in = Inner(rect);
    const int n = int(kids.size());
    const int columns = Columns(n, in.width);
    // Alignment goes by the columns really filled, so 2 children in a 5-column grid are aligned as
    // a block 2 wide.
    const int used = std::min(columns, n);
    const int rows = (n + columns - 1) / columns;
    const float blockW = float(used) * cellSize.x + float(used - 1) * spacing.x;
    const float blockH = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    const Vec2 f = AlignmentFactors(childAlignment);
    const float left = in.x + (in.width - blockW) * f.x;
    // Y grows upward, so rows are counted down from the block's top edge.
    const float top = in.y + in.height - (in.height - blockH) * (1 - f.y);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        const float x = left + float(col) * (cellSize.x + spacing.x);
        const float y = top - float(row) * (cellSize.y + spacing.y) - cellSize.y;
        Place(*kids[size_t(i)], rect, {x, y, cellSize.x, cellSize.y});
    }
}

}  // namespace engine::ui
