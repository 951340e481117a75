/*
 * Sorts a barbell's collisions into hits and mere touches by the falling state that FixedUpdate
 * records for the collision callback to read.
 */
#include "objects/barbell.h"

#include "engine/collider2d.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "objects/interfaces.h"

void Barbell::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
}

void Barbell::Start() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
}

void Barbell::FixedUpdate() {
    fallingBeforeStep = IsMoveDown();
}

void Barbell::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Whatever has no rigidbody is neither hit nor touched.
    if (!collision.rigidbody || !collision.gameObject) return;
    if (fallingBeforeStep) {
        if (IHit* hit = FindContact<IHit>(*collision.gameObject)) hit->OnHit();
    } else {
        if (ICollision* touch = FindContact<ICollision>(*collision.gameObject)) touch->OnCollision();
    }
}
