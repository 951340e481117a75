/*
 * Draws a gas particle's mass, gravity scale and both drags at random, once at start, from ranges
 * that are archived with it.
 */
#include "elements/metaball_particle_class_gas.h"

#include "engine/random.h"
#include "engine/runtime.h"

void MetaballParticleClassGas::Fields(engine::Archive& a) {
    MetaballParticleClass::Fields(a);
    a.Field("isTop", isTop);
    a.Field("minMass", minMass);
    a.Field("maxMass", maxMass);
    a.Field("minGravity", minGravity);
    a.Field("maxGravity", maxGravity);
    a.Field("minAngularDrag", minAngularDrag);
    a.Field("maxAngularDrag", maxAngularDrag);
    a.Field("minLinearDrag", minLinearDrag);
    a.Field("maxLinearDrag", maxLinearDrag);
}

void MetaballParticleClassGas::Start() {
    MetaballParticleClass::Start();
    // Without a body there is nothing to tune, so no random numbers are drawn.
    if (!rb) return;
    engine::Random& rng = GetGameObject().GetRuntime().Rng();
    // Automatic mass goes off before the drawn mass is set, so the two don't compete.
    rb->SetUseAutoMass(false);
    rb->SetGravityScale(rng.Range(minGravity, maxGravity));
    rb->SetAngularDrag(rng.Range(minAngularDrag, maxAngularDrag));
    rb->SetMass(rng.Range(minMass, maxMass));
    rb->SetDrag(rng.Range(minLinearDrag, maxLinearDrag));
}
