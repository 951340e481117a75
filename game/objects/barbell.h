#pragma once
// A barbell: hits what it falls onto, only touches what it meets otherwise.
#include "engine/math.h"
#include "objects/object_in_game.h"

class Barbell : public ObjectInGame {
    ENGINE_COMPONENT(Barbell)
public:
    void Fields(engine::Archive& a) override;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    // Whether it was falling as the step began: landing stops it, so after the step it never is.
    bool fallingBeforeStep = false;
};
