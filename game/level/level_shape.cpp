#include "level/level_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/platform.h"
#include "engine/transform.h"

namespace {
engine::Color Shade(engine::Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
}  // namespace

void LevelShape::Fields(engine::Archive& a) {
    a.Field("shape", shape);
    a.Field("size", size);
    a.Field("offset", offset);
    a.Field("color", color);
    a.Field("pattern", pattern);
    a.Field("rim", rim);
    a.Field("order", order);
}

void LevelShape::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    const engine::Vec3 scale = t.LossyScale();
    const engine::Vec2 s{size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
    if (s.x <= 0.001f || s.y <= 0.001f) return;
    const float angle = t.EulerAngles().z;
    const float rad = angle * engine::kDeg2Rad;
    const engine::Vec2 right{std::cos(rad), std::sin(rad)}, up{-std::sin(rad), std::cos(rad)};
    const engine::Vec2 at = t.Position().XY() + right * (offset.x * scale.x) + up * (offset.y * scale.y);
    const float edge = std::min(rim, std::min(s.x, s.y) * 0.3f);

    if (shape == Shape::Circle) {
        const float radius = s.x / 2;
        r.FillCircle(at, radius, Shade(color, 0.6f));
        r.FillCircle(at, radius - edge, color);
        r.FillCircle(at + engine::Vec2{-radius * 0.3f, radius * 0.3f}, radius * 0.25f, Shade(color, 1.3f));
        return;
    }
    if (edge > 0) r.FillRect(at, s, angle, Shade(color, 0.6f));
    const engine::Vec2 inner = s - engine::Vec2{2 * edge, 2 * edge};
    r.FillRect(at, inner, angle, color);
    if (pattern == Pattern::Plain) return;

    // Joints along the box's own axes, so a slanted ledge keeps its courses.
    const engine::Color joint = Shade(color, 0.75f);
    const engine::Vec2 corner = at - right * (inner.x / 2) - up * (inner.y / 2);
    const float course = pattern == Pattern::Bricks ? 0.5f : 0.35f;
    const float brick = pattern == Pattern::Bricks ? 1.0f : 2.5f;
    const int rows = std::max(1, int(std::round(inner.y / course)));
    const float rowHeight = inner.y / float(rows);
    for (int row = 0; row < rows; ++row) {
        const float y0 = rowHeight * float(row);
        if (row > 0) r.Line(corner + up * y0, corner + up * y0 + right * inner.x, 0.04f, joint);
        const float shift = (row % 2) ? brick / 2 : 0;
        for (float x = shift + brick; x < inner.x - 0.05f; x += brick)
            r.Line(corner + right * x + up * y0, corner + right * x + up * (y0 + rowHeight), 0.04f, joint);
    }
}
