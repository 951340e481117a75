/*
 * Gives a frost particle a random, very weak gravity scale once its base class has started.
 */
#include "elements/metaball_particle_class_frost.h"

#include "engine/random.h"
#include "engine/runtime.h"

void MetaballParticleClassFrost::Start() {
    MetaballParticleClass::Start();
    if (rb) rb->SetGravityScale(GetGameObject().GetRuntime().Rng().Range(MinGravity, MaxGravity));
}
