#pragma once
// Water's trigger area on a pooled particle: what enters it is cooled; burnt or touched by a
// stone, the particle (its `parent`) turns to stone and goes back to the pool a moment later.
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

namespace engine {
class ParticleBody2D;
}

class ObjectWaterInvisible : public ObjectInGame, public IBurn, public IInstantiate {
    ENGINE_COMPONENT(ObjectWaterInvisible)
public:
    static constexpr float StoneScale = 0.16f;
    static constexpr float RecycleSeconds = 0.3f;  // real time

    void Fields(engine::Archive& a) override;
    void OnBurn() override { OnInstantiate(); }
    void OnInstantiate() override;

    engine::Ref<engine::GameObject> stone;
    engine::Ref<engine::GameObject> parent;
    bool Dead = false;

protected:
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::ParticleBody2D* Body() const;
};
