#pragma once
// The colours every level object is drawn in, so a level reads as one picture: wood is the same
// brown on a door as on a chest, metal the same grey on a sword as on a pin.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/platform.h"
#include "engine/transform.h"

namespace Palette {

using engine::Color;

inline constexpr Color Wood = Color::Rgb(139, 94, 52);
inline constexpr Color WoodDark = Color::Rgb(94, 60, 31);
inline constexpr Color WoodLight = Color::Rgb(176, 124, 74);
inline constexpr Color Steel = Color::Rgb(150, 158, 168);
inline constexpr Color SteelDark = Color::Rgb(92, 98, 108);
inline constexpr Color SteelLight = Color::Rgb(212, 218, 226);
inline constexpr Color Gold = Color::Rgb(240, 190, 48);
inline constexpr Color GoldDark = Color::Rgb(184, 128, 24);
inline constexpr Color GoldLight = Color::Rgb(255, 232, 128);
inline constexpr Color PinRed = Color::Rgb(200, 48, 44);
inline constexpr Color Stone = Color::Rgb(120, 116, 110);
inline constexpr Color StoneDark = Color::Rgb(82, 78, 74);
inline constexpr Color Rope = Color::Rgb(214, 190, 140);
inline constexpr Color Gem = Color::Rgb(214, 40, 96);
inline constexpr Color PortalRim = Color::Rgb(120, 60, 200);
inline constexpr Color PortalCore = Color::Rgb(40, 10, 80);
inline constexpr Color PortalGlow = Color::Rgb(190, 140, 255);
inline constexpr Color Charred = Color::Rgb(48, 36, 30);
inline constexpr Color Sparkle = Color::Rgb(255, 252, 220);
inline constexpr Color Flame = Color::Rgb(240, 110, 30);
inline constexpr Color FlameCore = Color::Rgb(255, 214, 90);
inline constexpr Color Iron = Color::Rgb(58, 60, 66);
inline constexpr Color TeleportRim = Color::Rgb(40, 170, 190);
inline constexpr Color TeleportCore = Color::Rgb(12, 60, 76);

// The same colour lighter (k > 1) or darker (k < 1), alpha kept.
inline constexpr Color Shade(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
inline constexpr Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// Where an object's box collider lies on screen, for objects drawn as their box: its centre,
// its size with the object's scale, its turn and its two axes. Without a box, `fallbackSize`
// centred on the object.
struct WorldBox {
    engine::Vec2 center, size, along, across;
    float angle = 0;
};
inline WorldBox BoxOf(const engine::Component& c, engine::Vec2 fallbackSize) {
    const engine::Transform& t = c.GetTransform();
    engine::Vec2 size = fallbackSize, offset;
    if (auto* box = c.GetComponent<engine::BoxCollider2D>()) {
        size = box->Size();
        offset = box->Offset();
    }
    const engine::Vec3 s = t.LossyScale();
    return {t.TransformPoint(engine::Vec3(offset)).XY(),
            {size.x * std::fabs(s.x), size.y * std::fabs(s.y)},
            t.Right().XY().Normalized(),
            t.Up().XY().Normalized(),
            t.EulerAngles().z};
}

// Shapes given in an object's own frame, so whatever its placement, turn, scale or mirroring in
// the level, the picture follows the object.
inline engine::Vec2 ToWorld(const engine::Transform& t, engine::Vec2 local) {
    return t.TransformPoint(engine::Vec3{local.x, local.y, 0}).XY();
}
inline void FillLocalPolygon(engine::Renderer& r, const engine::Transform& t,
                             const std::vector<engine::Vec2>& local, Color c) {
    std::vector<engine::Vec2> world;
    world.reserve(local.size());
    for (engine::Vec2 p : local) world.push_back(ToWorld(t, p));
    r.FillPolygon(world, c);
}
inline void FillLocalRect(engine::Renderer& r, const engine::Transform& t, engine::Vec2 center,
                          engine::Vec2 size, Color c) {
    const engine::Vec2 h = size * 0.5f;
    FillLocalPolygon(r, t,
                     {center + engine::Vec2{-h.x, -h.y}, center + engine::Vec2{h.x, -h.y},
                      center + engine::Vec2{h.x, h.y}, center + engine::Vec2{-h.x, h.y}},
                     c);
}
// An ellipse of radii (rx, ry); a circle when they are equal.
inline void FillLocalEllipse(engine::Renderer& r, const engine::Transform& t, engine::Vec2 center, float rx,
                             float ry, Color c, int corners = 20) {
    std::vector<engine::Vec2> pts;
    pts.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(corners);
        pts.push_back(center + engine::Vec2{rx * std::cos(a), ry * std::sin(a)});
    }
    FillLocalPolygon(r, t, pts, c);
}
inline void LocalLine(engine::Renderer& r, const engine::Transform& t, engine::Vec2 a, engine::Vec2 b,
                      float width, Color c) {
    const engine::Vec3 s = t.LossyScale();
    const float k = std::max(std::fabs(s.x), std::fabs(s.y));
    r.Line(ToWorld(t, a), ToWorld(t, b), width * k, c);
}

}  // namespace Palette
