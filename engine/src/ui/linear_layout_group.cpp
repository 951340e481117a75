/*
 * Lays the children out in one line, down a column when vertical is set and along a row otherwise.
 * Arrange first adds up the length of the whole block, places that block by the alignment factors,
 * then walks a cursor over the children and hands each one its rectangle through Place. Both
 * passes size a child by the same rule, so the block's length and the cursor's steps agree.
 */
#include "engine/ui/linear_layout_group.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void LinearLayoutGroup::Fields(Archive& a) {
    LayoutGroup::Fields(a);
    a.Field("spacing", spacing);
    a.Field("childControlWidth", childControlWidth);
    a.Field("childControlHeight", childControlHeight);
}

void LinearLayoutGroup::Arrange(const Rect& rect) {
    const auto& kids = Children();
    if (kids.empty()) return;
    const Rect in = Inner(rect);
    const Vec2 f = AlignmentFactors(childAlignment);
    const size_t n = kids.size();
    // Along: the main axis (x for a row, y for a column); across: the other.
    const float roomAlong = vertical ? in.height : in.width, roomAcross = vertical ? in.width : in.height;
    const bool controlAlong = vertical ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical ? childControlWidth : childControlHeight;
    // The room left after the gaps, split evenly: 320 wide with 3 children and spacing 10 gives
    // (320 - 20) / 3 = 100 each. Gaps wider than the room give 0, not a negative size.
    const float share = std::max(0.0f, (roomAlong - spacing * float(n - 1)) / float(n));

    float total = spacing * float(n - 1);
    for (RectTransform* k : kids) {
        const Vec2 own = k->SizeIn(rect);
        total += controlAlong ? share : (vertical ? own.y : own.x);
    }
    // A row starts at the left and a column at the top; the block sits by the alignment.
    float cursor =
        vertical ? in.y + in.height - (in.height - total) * (1 - f.y) : in.x + (in.width - total) * f.x;
    for (RectTransform* k : kids) {
        const Vec2 own = k->SizeIn(rect);
        const float along = controlAlong ? share : (vertical ? own.y : own.x);
        const float across = controlAcross ? roomAcross : (vertical ? own.x : own.y);
        Rect want;
        if (vertical) {
            // In a column y grows upward and the cursor is the child's top edge, so its rectangle
            // begins one child's length below the cursor.
            want = {in.x + (in.width - across) * f.x, cursor - along, across, along};
            cursor -= along + spacing;
        } else {
            want = {cursor, in.y + (in.height - across) * f.y, along, across};
            cursor += along + spacing;
        }
        Place(*k, rect, want);
    }
}

}  // namespace engine::ui
