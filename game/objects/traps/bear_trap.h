#pragma once
// A bear trap: the first thing that steps into its jaws snaps them shut, clamping whatever
// stands over the plate. Water, coins, pins and the scenery it rests on do not set it off.
#include "engine/collider2d.h"
#include "engine/tween.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class BearTrap : public ObjectInGame, public ICollision {
    ENGINE_COMPONENT(BearTrap)
public:
    // How far above the plate the snap reaches.
    static constexpr float ClampReach = 0.5f;

    void Fields(engine::Archive& a) override;

    void OnCollision() override { Activate(); }
    bool IsActive() const { return isActive; }

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Activate();
    void Damage();

    engine::Ref<engine::BoxCollider2D> box;
    engine::Ref<engine::GameObject> left;
    engine::Ref<engine::GameObject> right;
    float durationActive = 0.25f;
    float angleTrap = 50;
    bool isActive = false;
};
