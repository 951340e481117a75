/*
 * Cools what enters the trigger, and when burnt or met by a stone has ElementContact harden the
 * parent particle and recycle it later. Dead stops both reactions until OnEnable clears it and
 * makes the body dynamic again.
 */
#include "elements/object_water_invisible.h"

#include "elements/element_contact.h"
#include "engine/collider2d.h"
#include "engine/particles.h"

void ObjectWaterInvisible::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("stone", stone);
    a.Field("parent", parent);
    a.Field("Dead", Dead);
}

engine::ParticleBody2D* ObjectWaterInvisible::Body() const {
    return ElementContact::ParticleOf(*this, parent.Get());
}

void ObjectWaterInvisible::OnEnable() {
    Dead = false;
    if (engine::ParticleBody2D* body = Body()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void ObjectWaterInvisible::OnTriggerEnter2D(engine::Collider2D& other) {
    // A hardened particle cools nothing more; the next entry pins its body.
    if (Dead) {
        if (engine::ParticleBody2D* body = Body()) body->SetBodyType(engine::RigidbodyType2D::Static);
        return;
    }
    engine::GameObject& entering = other.GetGameObject();
    if (entering.CompareTag("Water") || entering.CompareTag("Coin")) return;
    if (ICool* cool = FindContact<ICool>(entering)) cool->OnCool();
}

void ObjectWaterInvisible::OnInstantiate() {
    // OnBurn comes through here too, so one guard covers both ways of hardening.
    if (Dead) return;
    Dead = true;
    ElementContact::HardenAndRecycle(*this, parent.Get(), stone.Get(), StoneScale, RecycleSeconds);
}
