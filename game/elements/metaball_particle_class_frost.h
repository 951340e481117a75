#pragma once
// A frost particle: it hangs in the air and sinks only slowly; its trigger area freezes.
#include "elements/metaball_particle_class.h"

class MetaballParticleClassFrost : public MetaballParticleClass {
    ENGINE_COMPONENT(MetaballParticleClassFrost)
public:
    static constexpr float MinGravity = 0.01f, MaxGravity = 0.05f;

protected:
    void Start() override;
};
