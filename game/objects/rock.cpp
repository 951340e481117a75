#include "objects/rock.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/collider2d.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "objects/interfaces.h"
#include "objects/palette.h"

void Rock::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("sortingOrder", sortingOrder);
}

void Rock::Start() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
}

void Rock::FixedUpdate() {
    if (engine::Rigidbody2D* body = rb2d.Get()) velocityBeforeStep = body->Velocity();
}

void Rock::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.rigidbody || !collision.gameObject) return;
    if (collision.rigidbody->CompareTag("Stone")) return;
    const engine::Vec2 v = velocityBeforeStep;
    const bool moving = v.y <= -Epsilon || std::fabs(v.x) > Epsilon;
    if (moving) {
        // The other body's own motion before the impact.
        const float otherFall = collision.relativeVelocity.y + v.y;
        if (otherFall < FallingFastSpeed || collision.relativeVelocity.y < 0.01f) return;
        if (IHit* hit = FindContact<IHit>(*collision.gameObject)) hit->OnHit();
    } else {
        if (ICollision* touch = FindContact<ICollision>(*collision.gameObject)) touch->OnCollision();
    }
}

void Rock::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    const engine::Vec2 c = t.Position().XY();
    const engine::Vec3 s = t.LossyScale();
    const float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    float radius = 0.5f * scale;
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) radius = circle->Radius() * scale;
    const float angle = t.EulerAngles().z * engine::kDeg2Rad;
    // A lumpy outline (fixed, so the rock does not shimmer) that turns with the body.
    static constexpr float lumps[9] = {1.0f, 0.9f, 0.97f, 0.86f, 1.0f, 0.92f, 0.88f, 0.98f, 0.9f};
    std::vector<engine::Vec2> outline;
    for (int i = 0; i < 9; ++i) {
        const float a = angle + i * (2 * engine::kPi / 9);
        outline.push_back(c + engine::Vec2{std::cos(a), std::sin(a)} * (radius * lumps[i]));
    }
    r.FillPolygon(outline, Palette::StoneDark);
    for (auto& p : outline) p = c + (p - c) * 0.86f;
    r.FillPolygon(outline, Palette::Stone);
    r.FillCircle(c + engine::Vec2{-0.3f, 0.3f} * radius, radius * 0.22f,
                 Palette::Shade(Palette::Stone, 1.25f));
}
