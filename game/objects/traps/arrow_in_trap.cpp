/*
 * Flies an arrow by giving its body a velocity once, and ends the flight at the first contact that
 * counts. The trap sets the speed, then calls Initialise; the trigger and collision callbacks both
 * lead to Strike, which fixes the arrow to what it met and passes on the hit.
 */
#include "objects/traps/arrow_in_trap.h"

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "objects/object_in_game.h"
#include "objects/traps/trap_helpers.h"

void ArrowInTrap::Fields(engine::Archive& a) {
    a.Field("speedMove", speedMove);
    a.Field("rb2D", rb2D);
    a.Field("coll", coll);
}

void ArrowInTrap::Start() {
    if (!rb2D) rb2D = GetComponent<engine::Rigidbody2D>();
    if (!coll) coll = GetComponent<engine::Collider2D>();
}

void ArrowInTrap::Initialise(engine::Vec2 direction, bool landscape) {
    engine::Transform& t = GetTransform();
    // Lying flat, an arrow shot left (x of -1) is mirrored and one shot right is not; upright, the
    // test is reversed.
    const bool mirrored = landscape != (direction.x < 0);
    t.SetLocalScale(mirrored ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
    if (engine::Rigidbody2D* body = rb2D.Get()) {
        body->WakeUp();
        body->SetVelocity(direction * speedMove);
    }
    if (engine::Collider2D* c = coll.Get()) c->SetEnabled(true);
}

void ArrowInTrap::OnTriggerEnter2D(engine::Collider2D& other) {
    // Trigger areas (a fan's reach, a bear trap's plate) are not something to stick into.
    if (other.IsTrigger()) return;
    Strike(other);
}

void ArrowInTrap::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider) Strike(*collision.collider);
}

void ArrowInTrap::Strike(engine::Collider2D& other) {
    // A second contact, from either callback, must not strike again.
    if (dealDamage) return;
    if (Traps::BodyTagged(other, "Arrow") || Traps::BodyTagged(other, "Coin")) return;
    dealDamage = true;
    engine::Rigidbody2D* struck = other.AttachedRigidbody();
    // The collider goes first, so it never rides on the struck body once ours has gone.
    if (engine::Collider2D* c = coll.Get()) c->SetEnabled(false);
    GetTransform().SetParent(&other.GetTransform(), true);
    // Without a body of its own the arrow follows its new parent instead of flying on.
    if (engine::Rigidbody2D* body = rb2D.Get()) GetGameObject().GetRuntime().DestroyImmediate(body);
    // Scenery without a body still holds the arrow but receives no hit.
    if (!struck) return;
    if (IHit* hit = FindContact<IHit>(struck->GetGameObject())) hit->OnHit();
}
