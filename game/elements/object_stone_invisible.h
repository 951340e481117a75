#pragma once
// A stone-like falling body: what it lands on from above while falling it crushes; what it
// merely leans against it touches.
#include "objects/object_in_game.h"

class ObjectStoneInvisible : public ObjectInGame {
    ENGINE_COMPONENT(ObjectStoneInvisible)
public:
    static constexpr float FallingSpeed = -0.3f;
    static constexpr float AboveBy = 0.2f;

protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
