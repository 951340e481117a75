#pragma once
// A water particle: it cools the magma it touches, and magma or a stone turns it to stone. It
// then waits a moment as still as a wall before going back to the pool.
#include "elements/metaball_particle_class.h"
#include "objects/interfaces.h"

class MetaballParticleClassWater : public MetaballParticleClass, public IBurn, public IInstantiate {
    ENGINE_COMPONENT(MetaballParticleClassWater)
public:
    static constexpr int StonePoolSize = 50;
    static constexpr float StoneScale = 0.16f;
    static constexpr float RecycleSeconds = 0.3f;  // real time

    void Fields(engine::Archive& a) override;

    void OnBurn() override { TurnToStone(); }
    void OnInstantiate() override { TurnToStone(); }

    engine::Ref<engine::GameObject> stone;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void TurnToStone();
};
