#pragma once
// A trap loaded with arrows. It watches the line in front of it, as far as the first thing that
// limits its sight, and the first time a target stands on that line it looses every arrow at
// once. Some traps patrol up and down until they fire.
#include <vector>

#include "engine/layers.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "objects/object_in_game.h"

class ArrowTrap : public ObjectInGame {
    ENGINE_COMPONENT(ArrowTrap)
public:
    enum class ShootType { LeftRight = 0, UpDown = 1 };

    // How far the trap can see when nothing limits its sight.
    static constexpr float SightLength = 10;

    void Fields(engine::Archive& a) override;

    // Upright traps (turned a quarter about the view axis) shoot along their own y.
    bool IsLandscape() const;
    bool WasFire() const { return wasFire; }
    float LastTimeFire() const { return lastTimeFire; }
    bool Patrolling() const { return patrol.Active(); }
    // The sight box's path this frame: where it starts, its direction and its length.
    engine::Vec2 SightOrigin() const;
    engine::Vec2 SightDirection() const;
    float SightReach() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Patrol(float distance);
    void Fire();
    float Side() const { return isRight ? 1.0f : -1.0f; }

    std::vector<engine::Ref<engine::GameObject>> arrows;
    engine::Vec2 boxSize{0.1f, 1};
    float firePer = 0.3f;
    engine::LayerMask layerBlock;
    engine::LayerMask layerFindTarget;
    std::vector<engine::Ref<engine::GameObject>> sprRenders;
    bool isRight = false;
    float distanceMove = 0;
    float speedMove = 1;
    float speedArrow = 200;
    engine::Vec2 distanceCheck;
    std::vector<engine::RaycastHit2D> result;
    float lastTimeFire = 0;
    bool wasFire = false;
    engine::Tween patrol;
};
