/*
 * Cools what it strikes, and hardens when burnt or met by a stone. OnBurn and OnInstantiate both
 * end in TurnToStone, which places the stone at once and recycles the particle after a short
 * real-time delay. Dead marks that wait: it blocks both cooling and a second hardening.
 */
#include "elements/metaball_particle_class_water.h"

#include "core/pool_manager.h"
#include "elements/element_contact.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"

void MetaballParticleClassWater::Fields(engine::Archive& a) {
    MetaballParticleClass::Fields(a);
    a.Field("stone", stone);
}

void MetaballParticleClassWater::Awake() {
    MetaballParticleClass::Awake();
    if (engine::GameObject* s = stone.Get()) PoolManager::Instance()->CreatePool(s, StonePoolSize);
}

void MetaballParticleClassWater::OnDisable() {
    // A particle pinned while Dead must not stay static into its next use.
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void MetaballParticleClassWater::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (Dead) {
        if (rb) rb->SetBodyType(engine::RigidbodyType2D::Static);
        return;
    }
    if (!collision.gameObject) return;
    engine::GameObject& struck = *collision.gameObject;
    if (struck.CompareTag("Water") || struck.CompareTag("Coin")) return;
    if (ICool* cool = FindContact<ICool>(struck)) cool->OnCool();
}

void MetaballParticleClassWater::TurnToStone() {
    // Several contacts can ask for this during the wait; only the first may place a stone and
    // schedule a recycle.
    if (Dead) return;
    Dead = true;
    ElementContact::PlaceStone(*this, stone.Get(), StoneScale, true);
    engine::Ref<MetaballParticleClassWater> self(this);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        RecycleSeconds,
        [self] {
            MetaballParticleClassWater* water = self.Get();
            if (!water) return;
            PoolManager::Instance()->Recycle(&water->GetGameObject());
            // Dead is cleared after the recycle, so the particle can react again when it is
            // reused.
            water->Dead = false;
            if (water->rb) water->rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        },
        engine::TimeKind::Real);
}
