/*
 * Sorts a stone's collisions by the tag of the struck body. Stone, ground and coins are ignored,
 * water and magma are told to harden, and the rest get OnHit or OnCollision depending on how the
 * stone was moving.
 */
#include "elements/object_stone.h"

#include "elements/element_contact.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "objects/interfaces.h"

void ObjectStone::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("spawn", spawn);
}

void ObjectStone::Start() {
    engine::Runtime& rt = GetGameObject().GetRuntime();
    // The draw runs from 0 to 10, so about one stone in ten sparkles.
    if (rt.Rng().Range(0.0f, 10.0f) >= 9)
        ElementContact::ShowEffect(rt, spawn.Get(), GetTransform().Position(), 1, SparkleSeconds);
}

void ObjectStone::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !collision.gameObject) return;
    engine::GameObject* body = ElementContact::BodyObject(*collision.collider);
    if (!body) return;
    if (body->CompareTag("Stone") || body->CompareTag("Ground") || body->CompareTag("Coin")) return;
    if (body->CompareTag("Water")) {
        if (IInstantiate* water = body->GetComponent<IInstantiate>()) water->OnInstantiate();
        return;
    }
    if (body->CompareTag("Magma")) {
        if (ICool* magma = body->GetComponent<ICool>()) magma->OnCool();
        return;
    }
    // At -0.2 the stone counts as resting and only touches; at -1 it is falling and may crush.
    if (ElementContact::ImpactVelocity(*this).y < FallingSpeed) {
        // Only a blow from above counts, and only a hard one.
        const engine::Vec2 rel = collision.relativeVelocity;
        // A relative velocity of (3, 3) has length 4.24 and crushes; (0, 3.5) is too soft.
        if (rel.y > 0 && rel.Magnitude() > CrushSpeed)
            if (IHit* hit = FindContact<IHit>(*collision.gameObject)) hit->OnHit();
        // A falling stone that doesn't crush ends here and sends no touch either.
        return;
    }
    if (ICollision* touch = FindContact<ICollision>(*collision.gameObject)) touch->OnCollision();
}
