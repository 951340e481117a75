/*
 * Turns a sprite name and its display settings into textured quads in world space and passes them
 * to the renderer. Draw asks Quads, which looks the picture up through Picture and lets Layout
 * fill the member list. Layout works in local units around the centre, then maps each corner
 * through the object's transform. The list is rebuilt on each call, so a reference returned
 * earlier shows the latest layout.
 */
#include "engine/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/sprite_store.h"

namespace engine {

namespace {
// A tiled sprite with a tiny picture over a huge area would ask for millions of quads.
constexpr long kMaxTiles = 4096;
constexpr float kDefaultPixelsPerUnit = 100;
}  // namespace

void SpriteRenderer::Fields(Archive& a) {
    a.Field("sprite", sprite);
    a.Field("color", color);
    a.Field("flipX", flipX);
    a.Field("flipY", flipY);
    a.Field("sortingLayer", sortingLayer);
    a.Field("sortingOrder", sortingOrder);
    a.Field("size", size);
    a.Field("offset", offset);
    a.Field("drawMode", drawMode);
    size_t n = 4;
    if (a.BeginArray("border", n)) {
        if (n != 4) {
            a.Fail("border: expected 4 numbers (left, bottom, right, top)");
        } else {
            // The four values carry no names, so this order is the stored format.
            a.Value(nullptr, border.left);
            a.Value(nullptr, border.bottom);
            a.Value(nullptr, border.right);
            a.Value(nullptr, border.top);
        }
        a.EndArray();
    }
    a.Field("pixelsPerUnit", pixelsPerUnit);
    if (a.Loading() && !a.RefsOnly()) {
        if (int(drawMode) < 0 || int(drawMode) > 2)
            a.Fail("drawMode: expected 0 (Simple), 1 (Sliced) or 2 (Tiled)");
        // The negated comparison also catches NaN.
        if (!(pixelsPerUnit > 0)) a.Fail("pixelsPerUnit: expected a number above 0");
        if (border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0)
            a.Fail("border: margins cannot be negative");
    }
}

// Caches the store's answer, null included, and asks again only when the sprite name or the
// store's generation changes. Use the returned pointer right away rather than keeping it across a
// generation change.
const Sprite* SpriteRenderer::Picture() {
    SpriteStore& store = GetGameObject().GetRuntime().Sprites();
    if (sprite.empty()) return nullptr;
    if (pictureOf != sprite || pictureGeneration != store.Generation()) {
        picture = store.Get(sprite);
        pictureOf = sprite;
        pictureGeneration = store.Generation();
    }
    return picture;
}

// An explicit size counts only when both sides are positive; 3 x 0 is ignored as a whole.
// Otherwise the natural size applies: 200 picture units at 100 per unit draw 2 units wide.
Vec2 SpriteRenderer::DrawnSize() {
    if (size.x > 0 && size.y > 0) return size;
    const Sprite* p = Picture();
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    return p ? p->Size() / ppu : Vec2{};
}

const std::vector<SpriteQuad>& SpriteRenderer::Quads(Vec2* worldPerUnit) {
    quads.clear();
    quadsWorldPerUnit = {};
    if (const Sprite* p = Picture()) quadsWorldPerUnit = Layout(*p);
    if (worldPerUnit) *worldPerUnit = quadsWorldPerUnit;
    return quads;
}

void SpriteRenderer::Draw(Renderer& r) {
    if (color.a <= 0) return;
    Vec2 worldPerUnit;
    const std::vector<SpriteQuad>& q = Quads(&worldPerUnit);
    if (q.empty()) return;
    // A non-empty list means Quads has just refreshed picture and found it non-null.
    r.DrawSprite({picture, worldPerUnit, color, q});
}

// Lays the pieces out in the object's own axes around the picture's centre, then maps them to the
// world through the transform (an affine map: its origin and two axes are all it takes).
Vec2 SpriteRenderer::Layout(const Sprite& pic) {
    const Vec2 nat = pic.Size();
    // Guards the divisions below, since Fields itself does not replace a bad value.
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    const Vec2 sz = DrawnSize();
    if (!(sz.x > 0) || !(sz.y > 0)) return {};

    const Transform& t = GetTransform();
    const Vec2 o = t.TransformPoint(Vec3(offset)).XY();
    // The difference of two transformed points is the world vector for one local unit, carrying
    // rotation and scale without the position.
    Vec2 ax = t.TransformPoint(Vec3(offset + Vec2{1, 0})).XY() - o;
    Vec2 ay = t.TransformPoint(Vec3(offset + Vec2{0, 1})).XY() - o;
    const float scaleX = ax.Magnitude(), scaleY = ay.Magnitude();
    // An axis squashed to nothing leaves no area to draw, so the list stays empty.
    if (scaleX <= 1e-9f || scaleY <= 1e-9f) return {};
    // Mirroring about the picture's own centre keeps it in place.
    if (flipX) ax = -ax;
    if (flipY) ay = -ay;
    auto world = [&](float x, float y) { return o + ax * x + ay * y; };
    // (x0, y0)-(x1, y1) in local units show picture u0..u1 across and v0 (bottom) .. v1 (top).
    auto add = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        quads.push_back(SpriteQuad{{{world(x0, y0), {u0, v0}},
                                    {world(x1, y0), {u1, v0}},
                                    {world(x1, y1), {u1, v1}},
                                    {world(x0, y1), {u0, v1}}}});
    };
    const float hw = sz.x / 2, hh = sz.y / 2;
    // Local length of one picture unit. Sliced and Tiled keep it; Simple replaces it because it
    // stretches the whole picture.
    Vec2 localPerUnit{1 / ppu, 1 / ppu};

    switch (drawMode) {
        case DrawMode::Simple:
        default:
            // Picture v runs downward, so the bottom edge takes nat.y and the top edge 0.
            add(-hw, -hh, hw, hh, 0, nat.y, nat.x, 0);
            localPerUnit = {sz.x / nat.x, sz.y / nat.y};
            break;

        case DrawMode::Sliced: {
            // Margins wider than the picture, or than the drawn size, shrink in proportion.
            auto fit = [](float& a, float& b, float room) {
                // Margins of 30 and 50 in a room of 40 give k = 0.5, so they become 15 and 25 and
                // just meet.
                if (a + b > room && a + b > 0) {
                    float k = room / (a + b);
                    a *= k;
                    b *= k;
                }
            };
            float bl = border.left, br = border.right, bb = border.bottom, bt = border.top;
            fit(bl, br, nat.x);
            fit(bb, bt, nat.y);
            float l = bl / ppu, rr = br / ppu, b = bb / ppu, tp = bt / ppu;
            // This second fit shrinks only the drawn corners. The picture coordinates below still
            // use bl, br, bb and bt, so a small sprite shows its whole corners squeezed rather
            // than cut.
            fit(l, rr, sz.x);
            fit(b, tp, sz.y);
            const float xs[4] = {-hw, -hw + l, hw - rr, hw};
            const float us[4] = {0, bl, nat.x - br, nat.x};
            const float ys[4] = {-hh, -hh + b, hh - tp, hh};
            const float vs[4] = {nat.y, nat.y - bb, bt, 0};
            // Nine cells at most. Empty rows and columns are skipped, so with no border only the
            // middle cell is added.
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (xs[i + 1] - xs[i] > 1e-6f && ys[j + 1] - ys[j] > 1e-6f)
                        add(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
            break;
        }

        case DrawMode::Tiled: {
            // Tile k spans [(k - ½)·w, (k + ½)·w]: one tile sits on the centre, so both ends match.
            const float tw = nat.x / ppu, th = nat.y / ppu;
            // With tiles 1 wide and a drawn width of 2.5, hw / tw is 1.25 and k runs from
            // floor(-0.75) = -1 to ceil(0.75) = 1. The outer two tiles are then clipped to 0.75
            // each.
            const long kx0 = long(std::floor(-hw / tw + 0.5f)), kx1 = long(std::ceil(hw / tw - 0.5f));
            const long ky0 = long(std::floor(-hh / th + 0.5f)), ky1 = long(std::ceil(hh / th - 0.5f));
            // Checked before any quad is added, so refusing leaves the list empty. The flag keeps
            // the warning from repeating every time the layout runs.
            if ((kx1 - kx0 + 1) * (ky1 - ky0 + 1) > kMaxTiles) {
                if (!warnedTiles)
                    Log::Warning("[Sprite] " + Name() + ": " + sprite + " tiled over " +
                                 std::to_string(sz.x) + " x " + std::to_string(sz.y) +
                                 " would take too many tiles; not drawn");
                warnedTiles = true;
                return {};
            }
            for (long ky = ky0; ky <= ky1; ++ky) {
                const float top = (float(ky) + 0.5f) * th;
                const float y0 = std::max(-hh, top - th), y1 = std::min(hh, top);
                // Rounding in the range above can add a tile that barely touches the area; slivers
                // under a ten-thousandth of a tile are dropped.
                if (y1 - y0 <= th * 1e-4f) continue;
                for (long kx = kx0; kx <= kx1; ++kx) {
                    const float left = (float(kx) - 0.5f) * tw;
                    const float x0 = std::max(-hw, left), x1 = std::min(hw, left + tw);
                    if (x1 - x0 <= tw * 1e-4f) continue;
                    // Floats can put a whole tile's far edge a hair past the picture, which
                    // backends refuse; the picture ends where it ends.
                    auto u = [&](float x) { return std::clamp((x - left) / tw * nat.x, 0.0f, nat.x); };
                    // Measured down from the tile's top edge, so a bottom row that is cut off
                    // keeps the upper part of the picture.
                    auto v = [&](float y) { return std::clamp((top - y) / th * nat.y, 0.0f, nat.y); };
                    add(x0, y0, x1, y1, u(x0), v(y0), u(x1), v(y1));
                }
            }
            break;
        }
    }
    // World length of one picture unit along each axis: at 100 per unit and a scale of 2 it is
    // 0.02. The magnitudes ignore flips, so it stays positive.
    return {scaleX * localPerUnit.x, scaleY * localPerUnit.y};
}

}  // namespace engine
