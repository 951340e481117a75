#pragma once
// A 2D affine map (turn, scale, shear, move): how an interface element's own space lands in its
// canvas. Kept apart from the 3D transform because the interface only ever needs the plane.
#include "engine/math.h"

namespace engine::ui {

struct Affine {
    // x' = a·x + c·y + tx,  y' = b·x + d·y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine Identity() { return {}; }
    static constexpr Affine Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // The images of the unit axes, then the origin.
    static constexpr Affine FromAxes(Vec2 x, Vec2 y, Vec2 origin) {
        return {x.x, x.y, y.x, y.y, origin.x, origin.y};
    }

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // False when the map squashes the plane to a line (a scale of zero): nothing maps back.
    bool Invert(Affine& out) const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return false;
        const float k = 1 / det;
        out = {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
        return true;
    }
    // How long a unit along each local axis comes out.
    Vec2 AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
    // The smallest upright rectangle holding the image of r.
    Rect Bounds(Rect r) const {
        const Vec2 p[4] = {Apply({r.x, r.y}), Apply({r.x + r.width, r.y}), Apply({r.x, r.y + r.height}),
                           Apply({r.x + r.width, r.y + r.height})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = q.x < x0 ? q.x : x0;
            x1 = q.x > x1 ? q.x : x1;
            y0 = q.y < y0 ? q.y : y0;
            y1 = q.y > y1 ? q.y : y1;
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// The overlap of two upright rectangles (empty, with no area, when they do not meet).
inline Rect Intersect(Rect p, Rect q) {
    const float x0 = p.x > q.x ? p.x : q.x, y0 = p.y > q.y ? p.y : q.y;
    const float x1 = (p.x + p.width) < (q.x + q.width) ? p.x + p.width : q.x + q.width;
    const float y1 = (p.y + p.height) < (q.y + q.height) ? p.y + p.height : q.y + q.height;
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

}  // namespace engine::ui
