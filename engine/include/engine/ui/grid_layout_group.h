#pragma once
// Children in cells of one size, filling rows left to right from the top. The number of columns
// is fixed, follows from a fixed number of rows, or is as many as fit the width.
#include "engine/ui/layout_group.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    void Fields(Archive& a) override;
    void Arrange(const Rect& rect) override;
    // Columns for n children in a rectangle of that inner width.
    int Columns(int n, float innerWidth) const;

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

}  // namespace engine::ui
