#pragma once
// Where an interface element sits: a rectangle anchored to its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (0 = its left or bottom edge, 1 = its right
// or top). With both anchors at one point the element keeps its own size and `anchoredPosition`
// places its pivot from that point; with the anchors apart its edges follow the parent's, and
// `sizeDelta` is how much larger than the anchored span it is. Templates may give `offsetMin` and
// `offsetMax` (the lower-left and upper-right corners from their anchors) instead of a size.
//
// Units are canvas units (the canvas's reference layout is 1080 × 1920), y up. The object's own
// transform adds its local scale and turn about the pivot, to the element and everything below it;
// its local position is not used, so the interface's place is always the anchored one.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/affine.h"

namespace engine::ui {

class Canvas;

// An element's place in one frame: its own space mapped into the canvas, and its rectangle in
// that space (the pivot at the origin).
struct Placement {
    Affine toCanvas;
    Rect rect;
};

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    void Fields(Archive& a) override;

    Vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vec2 v) { anchorMin = v; }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vec2 v) { anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 v) { pivot = v; }
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition = v; }
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 v) { sizeDelta = v; }
    // The lower-left corner from the lower-left anchor, and the upper-right from the upper-right.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 v);
    // Fills the parent, less `inset` on every side.
    void Stretch(float inset = 0);

    // ---- as laid out now (the parents and their layout groups are asked afresh each time) ---
    Placement Resolve() const;
    Rect LocalRect() const { return Resolve().rect; }
    Vec2 Size() const;
    // Upright bounds in canvas units.
    Rect CanvasRect() const;
    Vec2 CanvasPivot() const { return Resolve().toCanvas.Apply({0, 0}); }
    // Moves the element (through anchoredPosition) so that its pivot lands on a canvas point.
    void SetCanvasPivot(Vec2 canvasPoint);
    // Upright bounds on screen: pixels, the top-left corner and the size.
    Rect ScreenRect() const;
    // The canvas this element is drawn by, or nullptr.
    Canvas* GetCanvas() const;

    // The size this element has inside a parent rectangle, and its place there given the
    // parent's place. Layout groups and the canvas use these.
    Vec2 SizeIn(const Rect& parentRect) const;
    Placement PlaceIn(const Placement& parent) const;

private:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
};

}  // namespace engine::ui
