/*
 * Burns bodies that enter the trigger and, when cooled, has ElementContact harden the parent
 * particle and recycle it after a delay. Dead is set by cooling and cleared in OnEnable, which
 * also makes the body dynamic again, so reuse depends on the component being enabled anew.
 */
#include "elements/object_magma_invisible.h"

#include "elements/element_contact.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/particles.h"

void ObjectMagmaInvisible::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("stone", stone);
    a.Field("parent", parent);
    a.Field("burn", burn);
    a.Field("Dead", Dead);
}

engine::ParticleBody2D* ObjectMagmaInvisible::Body() const {
    return ElementContact::ParticleOf(*this, parent.Get());
}

void ObjectMagmaInvisible::OnEnable() {
    Dead = false;
    if (engine::ParticleBody2D* body = Body()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void ObjectMagmaInvisible::OnTriggerEnter2D(engine::Collider2D& other) {
    // After cooling, whatever enters next pins the particle's body instead of being burnt.
    if (Dead) {
        if (engine::ParticleBody2D* body = Body()) body->SetBodyType(engine::RigidbodyType2D::Static);
        return;
    }
    engine::GameObject& entering = other.GetGameObject();
    if (entering.CompareTag("Magma")) return;
    engine::GameObject* body = ElementContact::BodyObject(other);
    if (!body) return;
    if (IBurn* burnable = body->GetComponentInChildren<IBurn>()) {
        ElementContact::PlayMagmaSound();
        burnable->OnBurn();
    }
    // Steam goes by the entering collider's tag alone, so water or stone steams even when its body
    // holds nothing that can burn.
    if (entering.CompareTag("Water") || entering.CompareTag("Stone"))
        ElementContact::ShowEffect(GetGameObject().GetRuntime(), burn.Get(), GetTransform().Position(), 1,
                                   SteamSeconds);
}

void ObjectMagmaInvisible::OnCool() {
    if (Dead) return;
    Dead = true;
    // Dead is already set here, so a repeated OnCool cannot harden the same particle twice.
    ElementContact::HardenAndRecycle(*this, parent.Get(), stone.Get(), StoneScale, RecycleSeconds);
    ElementContact::PlayMagmaSound();
}
