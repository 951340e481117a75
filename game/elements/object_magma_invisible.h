#pragma once
// Magma's trigger area on a pooled particle: it burns what enters it that can burn, steaming
// where it meets water or stone; cooled, the particle (its `parent`) turns to stone and goes
// back to the pool a moment later.
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

namespace engine {
class ParticleBody2D;
}

class ObjectMagmaInvisible : public ObjectInGame, public ICool {
    ENGINE_COMPONENT(ObjectMagmaInvisible)
public:
    static constexpr float StoneScale = 0.16f;
    static constexpr float RecycleSeconds = 0.3f;  // real time
    static constexpr float SteamSeconds = 3;

    void Fields(engine::Archive& a) override;
    void OnCool() override;

    engine::Ref<engine::GameObject> stone;
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::GameObject> burn;
    bool Dead = false;

protected:
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::ParticleBody2D* Body() const;
};
