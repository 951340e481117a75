/*
 * Passes a contact on as OnHit to the IHit found for the touched object; a collider without a
 * rigidbody is ignored.
 */
#include "objects/spike_ball.h"

#include "engine/physics.h"
#include "objects/interfaces.h"

void SpikeBall::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
}

void SpikeBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.rigidbody || !collision.gameObject) return;
    if (IHit* hit = FindContact<IHit>(*collision.gameObject)) hit->OnHit();
}
