/*
 * Supplies what layout groups share: padding and alignment settings, the padded inner rectangle,
 * the list of children and the placing of one child. The grid, for one, works out a rectangle for
 * each child and hands it to Place.
 */
#include "engine/ui/layout_group.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void LayoutGroup::Fields(Archive& a) {
    size_t n = 4;
    if (a.BeginArray("padding", n)) {
        if (n != 4) {
            a.Fail("padding: expected 4 numbers (left, right, top, bottom)");
        } else {
            a.Value(nullptr, padding.left);
            a.Value(nullptr, padding.right);
            a.Value(nullptr, padding.top);
            a.Value(nullptr, padding.bottom);
        }
        a.EndArray();
    }
    a.Field("childAlignment", childAlignment);
    if (a.Loading() && !a.RefsOnly() && !ValidAlignment(int(childAlignment)))
        a.Fail("childAlignment: expected 0 (UpperLeft) to 8 (LowerRight)");
}

Rect LayoutGroup::Inner(const Rect& r) const {
    return {r.x + padding.left, r.y + padding.bottom, r.width - padding.left - padding.right,
            r.height - padding.top - padding.bottom};
}

const std::vector<RectTransform*>& LayoutGroup::Children() {
    // The list is a member refilled on each call, so a reference from an earlier call changes with
    // it.
    children.clear();
    for (Transform* t : GetTransform().Children()) {
        GameObject& child = t->Owner();
        if (!child.ActiveSelf()) continue;
        if (auto* rect = child.GetComponent<RectTransform>(); rect && rect->Enabled())
            children.push_back(rect);
    }
    return children;
}

// Anchored at the parent's top-left corner, the same whatever the child's anchors were.
void LayoutGroup::Place(RectTransform& child, const Rect& p, const Rect& want) {
    const Vec2 pivot = child.Pivot();
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({want.width, want.height});
    // Gives the pivot's offset from the parent's top-left corner. In a parent 300 high at the
    // origin, a 100 by 40 cell at (10, 250) with a centred pivot gets (60, -30).
    child.SetAnchoredPosition(
        {want.x + pivot.x * want.width - p.x, want.y + pivot.y * want.height - (p.y + p.height)});
}

}  // namespace engine::ui
