/*
 * Draws a UI image as quads cut from its sprite, or as plain colour polygons when it has no
 * picture. Paint settles the rectangle, then has RadialFan build a fan, or has Pieces lay out up
 * to nine pieces that CutLine trims for a horizontal or vertical fill. The pieces, quads and
 * polygon are members, cleared and refilled as they are needed. Positions run upward while picture
 * coordinates run downward, which is why v is flipped throughout.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite.h"
#include "engine/sprite_store.h"

namespace engine::ui {

namespace {

// Where each radial origin starts, in degrees counter-clockwise from the right.
constexpr float kRadialStart[4] = {270, 0, 90, 180};

// The point where a ray from the centre of the square [-1, 1]² at this angle leaves it.
Vec2 OnSquare(float degrees) {
    const float a = degrees * kDeg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Dividing by the larger coordinate pushes the point out to the edge: at 30 degrees, (0.87,
    // 0.5) becomes (1, 0.58).
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

}  // namespace

void Image::Fields(Archive& a) {
    Graphic::Fields(a);
    a.Field("sprite", sprite);
    a.Field("drawMode", drawMode);
    size_t n = 4;
    if (a.BeginArray("border", n)) {
        if (n != 4) {
            a.Fail("border: expected 4 numbers (left, bottom, right, top)");
        } else {
            a.Value(nullptr, border.left);
            a.Value(nullptr, border.bottom);
            a.Value(nullptr, border.right);
            a.Value(nullptr, border.top);
        }
        a.EndArray();
    }
    a.Field("pixelsPerUnit", pixelsPerUnit);
    a.Field("preserveAspect", preserveAspect);
    a.Field("fillMethod", fillMethod);
    a.Field("fillOrigin", fillOrigin);
    a.Field("fillAmount", fillAmount);
    a.Field("fillClockwise", fillClockwise);
    if (a.Loading() && !a.RefsOnly()) {
        if (int(drawMode) < 0 || int(drawMode) > 1) a.Fail("drawMode: expected 0 (Simple) or 1 (Sliced)");
        if (int(fillMethod) < 0 || int(fillMethod) > 3)
            a.Fail("fillMethod: expected 0 (None), 1 (Horizontal), 2 (Vertical) or 3 (Radial360)");
        // A radial fill has four possible starts and the others two, so a fillOrigin of 3 passes
        // only with Radial360.
        const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
        if (fillOrigin < 0 || fillOrigin >= origins)
            a.Fail("fillOrigin: expected 0 to " + std::to_string(origins - 1) + " for this fill");
        if (fillAmount < 0 || fillAmount > 1) a.Fail("fillAmount: expected a number from 0 to 1");
        // Written as a negated test so that NaN fails as well.
        if (!(pixelsPerUnit > 0)) a.Fail("pixelsPerUnit: expected a number above 0");
        if (border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0)
            a.Fail("border: margins cannot be negative");
    }
}

const Sprite* Image::Picture(SpriteStore& store) {
    // An override wins over the serialized sprite for as long as it is not empty.
    const std::string& path = overrideSprite.empty() ? sprite : overrideSprite;
    if (path.empty()) return nullptr;
    // The store is asked again only when the path or its generation has changed. A new generation
    // drops the cached pointer even if the path is the same.
    if (pictureOf != path || pictureGeneration != store.Generation()) {
        picture = store.Get(path);
        pictureOf = path;
        pictureGeneration = store.Generation();
    }
    return picture;
}

void Image::Pieces(Rect r, Vec2 nat) {
    pieces.clear();
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (drawMode != DrawMode::Sliced) {
        // A single piece shows the whole picture, with v at nat.y along the bottom edge and 0
        // along the top.
        pieces.push_back({x0, y0, x1, y1, 0, nat.y, nat.x, 0});
        return;
    }
    // Margins wider than the picture, or than the rectangle, shrink in proportion.
    auto fit = [](float& a, float& b, float room) {
        // Margins of 30 and 10 in a room of 20 are halved to 15 and 5. The second test prevents a
        // division by zero when the room is negative.
        if (a + b > room && a + b > 0) {
            const float k = room / (a + b);
            a *= k;
            b *= k;
        }
    };
    // Margins are fitted twice: in picture pixels, to place the cuts in the sprite, and then in
    // canvas units, to place them in the rectangle. The two sets are separate, so corners squeezed
    // by a small rectangle still show their full part of the picture.
    float bl = border.left, br = border.right, bb = border.bottom, bt = border.top;
    fit(bl, br, nat.x);
    fit(bb, bt, nat.y);
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    float l = bl / ppu, rr = br / ppu, b = bb / ppu, t = bt / ppu;
    fit(l, rr, r.width);
    fit(b, t, r.height);
    // Four cuts each way bound the nine pieces: a rectangle from 0 to 100 with margins of 10 is
    // cut at 0, 10, 90 and 100.
    const float xs[4] = {x0, x0 + l, x1 - rr, x1};
    const float us[4] = {0, bl, nat.x - br, nat.x};
    const float ys[4] = {y0, y0 + b, y1 - t, y1};
    const float vs[4] = {nat.y, nat.y - bb, bt, 0};
    // Pieces with almost no width or height are left out, so a border of zeros yields just the
    // centre.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] - xs[i] > 1e-6f && ys[j + 1] - ys[j] > 1e-6f)
                pieces.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
}

// A line fill keeps the part of every piece on the filled side, the picture cut with it.
void Image::CutLine(Rect r) {
    const bool across = fillMethod == FillMethod::Horizontal;
    const float start = across ? r.x : r.y, length = across ? r.width : r.height;
    // Origin 0 fills from the left or bottom, and any other value from the right or top: at 0.25,
    // a length of 200 keeps 0 to 50 or 150 to 200.
    const float lo = fillOrigin == 0 ? start : start + length * (1 - fillAmount);
    const float hi = fillOrigin == 0 ? start + length * fillAmount : start + length;
    std::vector<Piece> kept;
    for (Piece p : pieces) {
        // The references pick the axis once, so the same code cuts x with u or y with v. They
        // refer to the loop's copy of the piece, not to the list.
        float& a = across ? p.x0 : p.y0;
        float& b = across ? p.x1 : p.y1;
        float& ta = across ? p.u0 : p.v0;
        float& tb = across ? p.u1 : p.v1;
        const float na = std::max(a, lo), nb = std::min(b, hi);
        if (nb - na <= 1e-6f) continue;
        // The picture is cut by the same share as the piece: one from 0 to 100 that ends at 50
        // keeps half its picture. The shares need the old edges, so they are worked out before a
        // and b are overwritten.
        const float k0 = (na - a) / (b - a), k1 = (nb - a) / (b - a);
        const float t0 = ta + (tb - ta) * k0, t1 = ta + (tb - ta) * k1;
        a = na;
        b = nb;
        ta = t0;
        tb = t1;
        kept.push_back(p);
    }
    pieces.swap(kept);
}

// A radial fill is a fan from the centre through the square's corners the sweep passes.
void Image::RadialFan(Rect r, Vec2 nat, const Affine& m) {
    polygon.clear();
    if (fillAmount <= 0) return;
    const int origin = std::clamp(fillOrigin, 0, 3);
    const float a0 = kRadialStart[origin];
    const float sweep = fillAmount * 360 * (fillClockwise ? -1.0f : 1.0f);
    const float a1 = a0 + sweep;
    std::vector<float> angles{a0};
    const float lo = std::min(a0, a1), hi = std::max(a0, a1);
    // The square's corners lie at 45 + 90k degrees, and those strictly inside the sweep join the
    // fan. Without them a triangle would cut straight across a corner. A clockwise quarter from 90
    // to 0 adds just 45.
    for (int k = int(std::floor((lo - 45) / 90)); k <= int(std::ceil((hi - 45) / 90)); ++k) {
        const float c = 45.0f + 90.0f * float(k);
        if (c > lo + 1e-4f && c < hi - 1e-4f) angles.push_back(c);
    }
    // The start angle stays first, and the corners follow in the direction of the sweep.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float x, float y) { return fillClockwise ? x > y : x < y; });
    angles.push_back(a1);

    // Both helpers take a point of the [-1, 1] square: this one stretches it over the rectangle,
    // the next over the picture with y flipped.
    auto local = [&](Vec2 n) { return Vec2{r.x + (n.x + 1) / 2 * r.width, r.y + (n.y + 1) / 2 * r.height}; };
    auto picturePoint = [&](Vec2 n) { return Vec2{(n.x + 1) / 2 * nat.x, (1 - n.y) / 2 * nat.y}; };
    const Vec2 centre = local({0, 0});
    polygon.push_back(m.Apply(centre));
    for (float a : angles) polygon.push_back(m.Apply(local(OnSquare(a))));
    const SpriteVertex c{m.Apply(centre), picturePoint({0, 0})};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 p = OnSquare(angles[i]), q = OnSquare(angles[i + 1]);
        const SpriteVertex vp{m.Apply(local(p)), picturePoint(p)}, vq{m.Apply(local(q)), picturePoint(q)};
        // Repeating the last corner makes a triangle out of a quad.
        quads.push_back(SpriteQuad{{c, vp, vq, vq}});
    }
}

void Image::Paint(UiPaint& paint, const Placement& place, float groupAlpha) {
    quads.clear();
    const engine::Color c = Drawn(groupAlpha);
    Rect r = place.rect;
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const Sprite* pic = Picture(paint.sprites);
    // With no picture the size counts as 1 by 1, so the same geometry code runs; the picture
    // coordinates then go unused.
    const Vec2 nat = pic ? pic->Size() : Vec2{1, 1};
    if (pic && preserveAspect && drawMode == DrawMode::Simple && nat.x > 0 && nat.y > 0) {
        // The smaller ratio lets the whole picture fit: 100 by 50 in a 200 by 200 rectangle
        // becomes 200 by 100, with 50 left free above and below.
        const float k = std::min(r.width / nat.x, r.height / nat.y);
        const Vec2 size = nat * k;
        r = {r.x + (r.width - size.x) / 2, r.y + (r.height - size.y) / 2, size.x, size.y};
    }
    const Affine& m = place.toCanvas;
    const bool radial = fillMethod == FillMethod::Radial360;
    if (radial) {
        RadialFan(r, nat, m);
    } else {
        Pieces(r, nat);
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) CutLine(r);
        for (const Piece& p : pieces) {
            quads.push_back(SpriteQuad{{{m.Apply({p.x0, p.y0}), {p.u0, p.v0}},
                                        {m.Apply({p.x1, p.y0}), {p.u1, p.v0}},
                                        {m.Apply({p.x1, p.y1}), {p.u1, p.v1}},
                                        {m.Apply({p.x0, p.y1}), {p.u0, p.v1}}}});
        }
    }
    // An image filled to zero stops here, having produced no quads.
    if (quads.empty()) return;
    if (!pic) {
        if (radial) {
            paint.renderer.FillPolygon(polygon, c);
            return;
        }
        for (const SpriteQuad& q : quads)
            paint.renderer.FillPolygon(
                {q.corners[0].world, q.corners[1].world, q.corners[2].world, q.corners[3].world}, c);
        return;
    }
    const Vec2 scale = m.AxisScale();
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    // Canvas units covered by one picture pixel. Sliced corners keep the size pixelsPerUnit gives
    // them, while a simple or radial picture is stretched: 50 pixels across 200 units make 4,
    // before the transform's scale.
    const Vec2 perUnit = drawMode == DrawMode::Sliced && !radial
                             ? Vec2{scale.x / ppu, scale.y / ppu}
                             : Vec2{r.width / nat.x * scale.x, r.height / nat.y * scale.y};
    paint.renderer.DrawSprite({pic, perUnit, c, quads});
}

}  // namespace engine::ui
