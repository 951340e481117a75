#pragma once
// The older kind of element particle, with a state of its own (water, gas, lava, stone) on a
// plain rigid body and circle. Lava meeting water makes a stone of both; touching a stone it
// becomes one. Its picture stretches with its speed.
#include <vector>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/rigidbody2d.h"
#include "objects/interfaces.h"

class DynamicParticleConfig : public engine::Component, public ICollision {
    ENGINE_COMPONENT(DynamicParticleConfig)
public:
    enum class STATES { WATER = 0, GAS = 1, LAVA = 2, STONE = 3, NONE = 4 };
    static constexpr float StoneScale = 0.2f;
    static constexpr float StoneDelay = 0.05f;  // real time

    void Fields(engine::Archive& a) override;

    void SetState(STATES newState);
    STATES State() const { return currentState; }
    void SetLifeTime(float time) { particleLifeTime = time; }
    void OnCollision() override {}

    STATES currentState = STATES::NONE;
    engine::Ref<engine::GameObject> currentImage;
    std::vector<engine::Ref<engine::GameObject>> particleImages;  // not used
    float GAS_FLOATABILITY = 7;                                   // not used
    float particleLifeTime = 3;
    double startTime = 0;
    engine::Ref<engine::Rigidbody2D> Rib;
    engine::Ref<engine::CircleCollider2D> Col;
    engine::Ref<engine::GameObject> stone;
    bool hadCollision = false;

protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    // A stone where this particle was, a moment later, and the particles given gone.
    void StoneAfter(engine::Vec3 at, std::vector<engine::Ref<engine::GameObject>> going);
};
