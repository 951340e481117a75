#pragma once
// A magma particle: it burns whatever it touches that can burn (characters, wood, treasure,
// water), hissing, and water or a stone cools it to stone. A wisp of smoke rides on it.
#include "elements/metaball_particle_class.h"
#include "objects/interfaces.h"

class MetaballParticleClassMagma : public MetaballParticleClass, public ICool {
    ENGINE_COMPONENT(MetaballParticleClassMagma)
public:
    static constexpr int StonePoolSize = 50;
    static constexpr float StoneScale = 0.16f;
    static constexpr float RecycleSeconds = 0.3f;  // real time
    static constexpr float SteamSeconds = 2.5f;
    static constexpr float SteamPercent = 10;

    void Fields(engine::Archive& a) override;

    void OnCool() override;

    engine::Ref<engine::GameObject> stone;
    engine::Ref<engine::GameObject> smoke;
    engine::Ref<engine::GameObject> burn;

protected:
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
