#pragma once
// Gas on a particle: every so often it gives the particle a push, mostly along the cloud's
// drift (bonusDirection, within 30° of it, `percent` of the time) and otherwise anywhere, so
// a cloud creeps the way its level wants and still billows. The fan pushes it through AddForce.
#include "engine/math.h"
#include "engine/scheduler.h"
#include "objects/object_in_game.h"

namespace engine {
class ParticleBody2D;
}

class ObjectGas : public ObjectInGame {
    ENGINE_COMPONENT(ObjectGas)
public:
    static constexpr float DriftSpread = 30;  // degrees either side of the drift

    void Fields(engine::Archive& a) override;

    // A force dir × force on the particle's body for the next step.
    void AddForce(engine::Vec2 dir, float force);
    void SetData(engine::Vec2 bonusDirection, float percent, float speed);

    bool isTop = false;  // kept with the level, not used
    float force = 0.5f;
    float timerPerForce = 1;
    engine::Vec2 bonusDirection;
    float percent = 0;  // 0 … 100

protected:
    void Start() override;

private:
    engine::Routine Drift();
    engine::ParticleBody2D* Body() const;
};
