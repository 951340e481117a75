/*
 * Pushes a gas particle at intervals from an endless coroutine that Start launches. Each round
 * waits, picks a direction and goes through AddForce, which finds the body among the parents and
 * does nothing without one. SetData replaces the drift, chance and force that the running loop
 * reads.
 */
#include "elements/object_gas.h"

#include <cmath>

#include "engine/particles.h"
#include "engine/random.h"
#include "engine/runtime.h"

void ObjectGas::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("isTop", isTop);
    a.Field("force", force);
    a.Field("timerPerForce", timerPerForce);
    a.Field("bonusDirection", bonusDirection);
    a.Field("percent", percent);
}

engine::ParticleBody2D* ObjectGas::Body() const {
    return GetGameObject().GetComponentInParent<engine::ParticleBody2D>();
}

void ObjectGas::AddForce(engine::Vec2 dir, float f) {
    if (engine::ParticleBody2D* body = Body()) body->AddForce(dir * f);
}

void ObjectGas::SetData(engine::Vec2 bonus, float pc, float speed) {
    bonusDirection = bonus;
    percent = pc;
    force = speed;
}

void ObjectGas::Start() {
    GetGameObject().GetRuntime().GetScheduler().Start(Drift(), this);
}

engine::Routine ObjectGas::Drift() {
    engine::Random& rng = GetGameObject().GetRuntime().Rng();
    for (;;) {
        // Tested before the wait, so a first drift set during the wait counts only from the next
        // round.
        const bool drifting = bonusDirection.x != 0 || bonusDirection.y != 0;
        co_await engine::WaitSeconds(timerPerForce);
        engine::Vec2 dir;
        // With a drift of (0, 1), which is 90°, the push lands between 60° and 120°.
        if (drifting && rng.Range(0.0f, 100.0f) < percent) {
            const float angle = std::atan2(bonusDirection.y, bonusDirection.x) +
                                rng.Range(-DriftSpread, DriftSpread) * engine::kDeg2Rad;
            dir = {std::cos(angle), std::sin(angle)};
        } else {
            const float x = rng.Range(-1.0f, 1.0f);
            const float y = rng.Range(-1.0f, 1.0f);
            // Normalizing gives a random push the same strength as a drifting one, however short
            // the drawn vector.
            dir = engine::Vec2{x, y}.Normalized();
        }
        AddForce(dir, force);
    }
}
