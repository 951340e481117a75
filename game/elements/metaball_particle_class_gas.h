#pragma once
// A poison gas particle: light, slow and unsettled, each one a little different, so a cloud
// drifts apart instead of falling as one. What it does to others its trigger area does.
#include "elements/metaball_particle_class.h"

class MetaballParticleClassGas : public MetaballParticleClass {
    ENGINE_COMPONENT(MetaballParticleClassGas)
public:
    void Fields(engine::Archive& a) override;

    bool isTop = false;  // kept with the level, not used
    float minMass = 0.5f, maxMass = 10;
    float minGravity = 0.01f, maxGravity = 0.1f;
    float minAngularDrag = 0, maxAngularDrag = 5;
    float minLinearDrag = 0, maxLinearDrag = 10;

protected:
    void Start() override;
};
