/*
 * Works out where a UI rectangle lies from its anchors, pivot, anchoredPosition and sizeDelta.
 * SizeIn and PlaceIn turn these into a size and a transform inside a given parent, and Resolve
 * supplies that parent from the tree or takes the root placement of the object's own canvas.
 * CanvasRect, ScreenRect and SetCanvasPivot build on Resolve. The offset corners are not stored:
 * they are computed from anchoredPosition and sizeDelta, and setting one writes back to those two.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "ui_tree.h"

namespace engine::ui {

void RectTransform::Fields(Archive& a) {
    a.Field("anchorMin", anchorMin);
    a.Field("anchorMax", anchorMax);
    a.Field("pivot", pivot);
    a.Field("anchoredPosition", anchoredPosition);
    a.Field("sizeDelta", sizeDelta);
    // Corners instead of a size: read after the size, so they win when a file gives both.
    if (a.Has("offsetMin")) {
        Vec2 v = OffsetMin();
        a.Field("offsetMin", v);
        if (a.Loading() && !a.RefsOnly()) SetOffsetMin(v);
    }
    if (a.Has("offsetMax")) {
        Vec2 v = OffsetMax();
        a.Field("offsetMax", v);
        if (a.Loading() && !a.RefsOnly()) SetOffsetMax(v);
    }
}

Vec2 RectTransform::OffsetMin() const {
    // The pivot splits the size to either side of the position: position 10, size 100 and pivot
    // 0.25 put the corners at -15 and 85.
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moving one corner leaves the other where it was.
void RectTransform::SetOffsetMin(Vec2 v) {
    // With pivot 0.5, position 50 and size 100 the corners are 0 and 100. Setting the lower one to
    // 20 makes the size 80 and the position 60, so the upper one is still 60 + 40 = 100.
    const Vec2 change = v - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += Vec2{change.x * (1 - pivot.x), change.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 change = v - OffsetMax();
    sizeDelta += change;
    anchoredPosition += Vec2{change.x * pivot.x, change.y * pivot.y};
}

void RectTransform::Stretch(float inset) {
    // With the anchors on the parent's corners, the offsets measure from the parent's edges. An
    // inset of 8 leaves sizeDelta at -16 on each axis.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({inset, inset});
    SetOffsetMax({-inset, -inset});
}

Vec2 RectTransform::SizeIn(const Rect& p) const {
    // Anchors that coincide leave sizeDelta as the size itself. Anchors at 0 and 1 in a parent 300
    // wide with a sizeDelta of -20 give 280. A negative result counts as 0.
    return {std::max(0.0f, (anchorMax.x - anchorMin.x) * p.width + sizeDelta.x),
            std::max(0.0f, (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y)};
}

Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Rect& p = parent.rect;
    const Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    const Vec2 size = SizeIn(p);
    const Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                  lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    // The object's turn and scale act about the pivot; a turn out of the plane (a mirror about
    // y) shows as a flip.
    const Transform& t = GetTransform();
    const Vec3 s = t.LocalScale();
    const Quat q = t.LocalRotation();
    const Vec2 ax = (q * Vec3{s.x, 0, 0}).XY(), ay = (q * Vec3{0, s.y, 0}).XY();
    Placement out;
    out.toCanvas = parent.toCanvas * Affine::FromAxes(ax, ay, at);
    // The rectangle is in the object's own space with the pivot at the origin, because `at` is the
    // point where the pivot lands in the parent.
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return out;
}

Placement RectTransform::Resolve() const {
    // An object with an enabled canvas of its own is a root, so its anchors and offsets play no
    // part in its placement.
    if (Canvas* c = tree::EnabledCanvas(GetGameObject())) return c->RootPlacement();
    return PlaceIn(tree::ParentPlacement(GetGameObject()));
}

Vec2 RectTransform::Size() const {
    const Rect r = LocalRect();
    return {r.width, r.height};
}

Rect RectTransform::CanvasRect() const {
    const Placement p = Resolve();
    return p.toCanvas.Bounds(p.rect);
}

void RectTransform::SetCanvasPivot(Vec2 canvasPoint) {
    const Placement now = Resolve();
    const Placement parent = tree::ParentPlacement(GetGameObject());
    Affine back;
    // A parent scaled to nothing has no inverse, and the position then stays unchanged.
    if (!parent.toCanvas.Invert(back)) return;
    // Both places in the parent's space: the difference is what anchoredPosition must move by.
    const Vec2 want = back.Apply(canvasPoint), have = back.Apply(now.toCanvas.Apply({0, 0}));
    anchoredPosition += want - have;
}

Rect RectTransform::ScreenRect() const {
    Canvas* canvas = GetCanvas();
    if (!canvas) return {};
    const Rect r = CanvasRect();
    const View v = canvas->GetView();
    // Canvas y grows upward while the result is measured downward from the top, so the top left
    // corner is taken at y + height.
    const Vec2 topLeft = v.WorldToScreen({r.x, r.y + r.height});
    const Vec2 bottomRight = v.WorldToScreen({r.x + r.width, r.y});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

Canvas* RectTransform::GetCanvas() const {
    return tree::CanvasOf(GetGameObject());
}

}  // namespace engine::ui
