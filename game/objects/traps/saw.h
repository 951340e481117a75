#pragma once
// A spinning saw: a steady clockwise turn, and a hit for whatever with a body enters its teeth.
#include "engine/tween.h"
#include "objects/object_in_game.h"

class Saw : public ObjectInGame {
    ENGINE_COMPONENT(Saw)
public:
    // One step of the spin: just short of half a turn, so the tween always goes clockwise.
    static constexpr float StepDegrees = -179;

    void Fields(engine::Archive& a) override;
    float TimeHalfRound() const { return timeHalfRound; }

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Turn();

    float timeHalfRound = 0.5f;
    engine::Tween spin;
};
