#include "objects/rock.h"

#include <cmath>
#include <cstdint>

#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/sprite_renderer.h"
#include "objects/interfaces.h"

void Rock::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("variants", variants);
}

void Rock::Start() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
    auto* picture = GetComponent<engine::SpriteRenderer>();
    if (picture && !variants.empty()) picture->sprite = variants[VariantAt(GetTransform().Position().XY())];
}

size_t Rock::VariantAt(engine::Vec2 where) const {
    // By its place rather than by a draw of the run's generator: a level looks the same every
    // time it is played, and looks never shift the draws the game itself makes.
    const auto qx = static_cast<uint32_t>(static_cast<int32_t>(std::lround(where.x * 100)));
    const auto qy = static_cast<uint32_t>(static_cast<int32_t>(std::lround(where.y * 100)));
    uint32_t h = qx * 0x9E3779B1u ^ (qy + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return variants.empty() ? 0 : h % variants.size();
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
