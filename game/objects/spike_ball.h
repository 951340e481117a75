#pragma once
// A spiked ball: it hurts whatever it touches, moving or not.
#include "objects/object_in_game.h"

class SpikeBall : public ObjectInGame {
    ENGINE_COMPONENT(SpikeBall)
public:
    void Fields(engine::Archive& a) override;

protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
