/*
 * Tells a crushing fall from a mere touch by the body's downward speed, taken from its own
 * rigidbody if it has one and from ImpactVelocity otherwise. Stones, ground and colliders without
 * a body are ignored.
 */
#include "elements/object_stone_invisible.h"

#include "elements/element_contact.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "objects/interfaces.h"

void ObjectStoneInvisible::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !collision.gameObject || !collision.transform) return;
    const engine::GameObject& struckObject = collision.collider->GetGameObject();
    if (struckObject.CompareTag("Stone") || struckObject.CompareTag("Ground")) return;
    if (!ElementContact::HasBody(*collision.collider)) return;
    engine::Rigidbody2D* own = rb2d.Get();
    const engine::Vec2 v = own ? own->Velocity() : ElementContact::ImpactVelocity(*this);
    if (v.y < FallingSpeed) {
        // This compares the two transforms, not the contact point: 1.5 over 1.0 crushes, while a
        // gap of 0.1 does nothing, not even touch.
        const float above = GetTransform().Position().y - collision.transform->Position().y;
        if (above >= AboveBy)
            if (IHit* hit = FindContact<IHit>(*collision.gameObject)) hit->OnHit();
        return;
    }
    if (ICollision* touch = FindContact<ICollision>(*collision.gameObject)) touch->OnCollision();
}
