/*
 * Burns what the particle strikes and, once cooled, leaves a stone and goes back to the pool.
 * Start readies the stone pool and hangs the smoke on the particle; from then on its own
 * collisions call OnBurn on others, while others call OnCool here. Dead ties the two together:
 * cooling sets it, it stops further burning, and the delayed recycle clears it for the next use.
 */
#include "elements/metaball_particle_class_magma.h"

#include "core/pool_manager.h"
#include "elements/element_contact.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"

void MetaballParticleClassMagma::Fields(engine::Archive& a) {
    MetaballParticleClass::Fields(a);
    a.Field("stone", stone);
    a.Field("smoke", smoke);
    a.Field("burn", burn);
}

void MetaballParticleClassMagma::Start() {
    MetaballParticleClass::Start();
    if (engine::GameObject* s = stone.Get()) PoolManager::Instance()->CreatePool(s, StonePoolSize);
    if (engine::GameObject* fx = smoke.Get())
        if (engine::GameObject* wisp = PoolManager::Instance()->Spawn(fx, &GetTransform()))
            wisp->GetTransform().SetLocalScale({1, 1, 1});
}

void MetaballParticleClassMagma::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A cooled particle no longer burns anything; a collision during the wait for the pool pins it
    // in place instead.
    if (Dead) {
        if (rb) rb->SetBodyType(engine::RigidbodyType2D::Static);
        return;
    }
    engine::Collider2D* struck = collision.collider;
    if (!struck || struck->GetGameObject().CompareTag("Magma")) return;
    engine::GameObject* body = ElementContact::BodyObject(*struck);
    if (!body) return;
    IBurn* burnable = body->GetComponentInChildren<IBurn>();
    if (!burnable) return;
    ElementContact::PlayMagmaSound();
    burnable->OnBurn();
    engine::Runtime& rt = GetGameObject().GetRuntime();
    if (struck->GetGameObject().CompareTag("Water") || struck->GetGameObject().CompareTag("Stone"))
        if (rt.Rng().Range(0.0f, 100.0f) < SteamPercent)
            ElementContact::ShowEffect(rt, burn.Get(), GetTransform().Position(), 1, SteamSeconds);
}

void MetaballParticleClassMagma::OnCool() {
    if (Dead) return;
    Dead = true;
    ElementContact::PlaceStone(*this, stone.Get(), StoneScale, true);
    engine::Ref<MetaballParticleClassMagma> self(this);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        RecycleSeconds,
        [self] {
            // The particle may be gone when the delay ends, so the reference is resolved again
            // here.
            MetaballParticleClassMagma* magma = self.Get();
            if (!magma) return;
            PoolManager::Instance()->Recycle(&magma->GetGameObject());
            magma->Dead = false;
            if (magma->rb) magma->rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        },
        engine::TimeKind::Real);
    ElementContact::PlayMagmaSound();
}
