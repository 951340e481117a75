/*
 * Burns what it touches through IBurn and, on the first OnCool, puts a stone in its place and
 * destroys its own object.
 */
#include "elements/object_magma.h"

#include "elements/element_contact.h"
#include "engine/physics.h"
#include "engine/runtime.h"

void ObjectMagma::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("stone", stone);
    a.Field("magma", magma);
    a.Field("currentState", currentState);
    a.Field("Dead", Dead);
}

void ObjectMagma::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject) return;
    if (IBurn* burn = FindContact<IBurn>(*collision.gameObject)) burn->OnBurn();
}

void ObjectMagma::OnCool() {
    // Another cooling contact before the object is gone would otherwise place a second stone.
    if (Dead) return;
    Dead = true;
    ElementContact::PlaceStone(*this, stone.Get(), StoneScale, false);
    GetGameObject().GetRuntime().Destroy(&GetGameObject());
}
