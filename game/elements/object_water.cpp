/*
 * Cools what it touches through ICool; a burn or a stone leads to OnInstantiate, which leaves a
 * stone and destroys the object.
 */
#include "elements/object_water.h"

#include "elements/element_contact.h"
#include "engine/physics.h"
#include "engine/runtime.h"

void ObjectWater::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("stone", stone);
    a.Field("currentState", currentState);
    a.Field("Dead", Dead);
}

void ObjectWater::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject) return;
    if (ICool* cool = FindContact<ICool>(*collision.gameObject)) cool->OnCool();
}

void ObjectWater::OnInstantiate() {
    // Burn and stone can both arrive; only the first places a stone.
    if (Dead) return;
    Dead = true;
    ElementContact::PlaceStone(*this, stone.Get(), StoneScale, false);
    GetGameObject().GetRuntime().Destroy(&GetGameObject());
}
