#pragma once
// A picture from the SVG path (assets/<sprite>.svg) over the element's rectangle, or a flat
// colour when it names none. Sliced pictures keep their corners and stretch their edges and
// middle (for panels and buttons of any size); a fill cuts the picture down to a share of itself
// along a line or round its centre (bars, timers).
//
// Picture units map to canvas units through `pixelsPerUnit` (picture units per canvas unit, 1 by
// default): the interface's SVG files are drawn at their size in the reference layout.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/ui/graphic.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class DrawMode { Simple = 0, Sliced = 1 };
    enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
    // Horizontal fills grow from the left (0) or right (1); vertical ones from the bottom (0) or
    // top (1); radial ones start at the bottom (0), right (1), top (2) or left (3).
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    void Fields(Archive& a) override;
    void Paint(UiPaint& paint, const Placement& place, float groupAlpha) override;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value) { fillAmount = Clamp01(value); }
    // The picture drawn now (the override when set, else `sprite`); nullptr for a flat colour.
    const Sprite* Picture(SpriteStore& store);

    std::string sprite;          // asset path without ".svg"; empty: a flat colour
    std::string overrideSprite;  // drawn instead of `sprite` while set (a control's look); not stored
    DrawMode drawMode = DrawMode::Simple;
    Border border;                // nine-slice margins in picture units, [left, bottom, right, top]
    float pixelsPerUnit = 1;      // picture units per canvas unit
    bool preserveAspect = false;  // simple pictures keep their shape, centred in the rectangle
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // The pieces the last Paint drew, in canvas units (for tests and tools).
    const std::vector<SpriteQuad>& LastQuads() const { return quads; }

private:
    struct Piece {  // a rectangle of the element's own space and the part of the picture it shows
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    void Pieces(Rect r, Vec2 natural);
    void CutLine(Rect r);
    void RadialFan(Rect r, Vec2 natural, const Affine& toCanvas);

    float fillAmount = 1;
    const Sprite* picture = nullptr;
    std::string pictureOf;
    uint64_t pictureGeneration = ~uint64_t{0};
    std::vector<Piece> pieces;
    std::vector<SpriteQuad> quads;
    std::vector<Vec2> polygon;
};

}  // namespace engine::ui
