#pragma once
// Decides each frame whether the hero walks, and takes care of his falls, landings and weight.
// He walks once the level has let him go, or toward what he sees unless an enemy is coming for
// him, in which case he waits for it (a sword he still goes for).
#include "characters/character_move.h"
#include "engine/layers.h"
#include "engine/tween.h"

class HeroBase;

class HeroMove : public CharacterMove {
    ENGINE_COMPONENT(HeroMove)
public:
    // The one-time pause before his first steps.
    static constexpr float StartDelay = 0.2f;
    // Nearly immovable: rocks and goblins do not shove him about.
    static constexpr float HeavyMass = 10000;
    // With a stone or rock right in front he turns light, so he does not bulldoze it.
    static constexpr float LightMass = 1;
    static constexpr float LightenTime = 0.1f;

    void Fields(engine::Archive& a) override;

    ::HeroBase* HeroBase();

    void MoveFront() override;
    void StopMove() override;
    void Initialize() override;
    void Destroy() override {}
    void Updating() override;

    void StartMove() { isMoveFollowCondition = true; }
    void StopMoveFollowCondition() { isMoveFollowCondition = false; }
    void SetEnableMove(bool enable) { enableMove = enable; }
    void ChangeMass(bool ignorFace);
    void DirectionJumpDown();

    bool IsMoveFollowCondition() const { return isMoveFollowCondition; }
    bool EnableMove() const { return enableMove; }
    bool IsFreeDown() const { return isFreeDown; }
    bool IsIdle() const { return isIdle; }
    bool CanMoveToward() const { return canMoveToward; }
    bool EnableMoveDelay() const { return enableMoveDelay; }
    float StartMass() const { return startMass; }

private:
    void Land();
    bool Attacking();
    bool Armed();

    engine::Ref<::HeroBase> heroBase;
    engine::LayerMask layerCheckMass;
    int initMass = 10000;
    bool isIdle = false;
    bool isMoveFollowCondition = false;
    bool enableMove = false;
    bool isFreeDown = false;
    float startMass = 1;
    engine::Tween tweenStartMove;
    bool canMoveToward = false;
    bool enableMoveDelay = false;
};
