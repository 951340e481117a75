#pragma once
// The archer's looks: it draws its bow in a fixed rhythm and never walks off, so its walk and
// idle do not keep track of walking.
#include "characters/enemy_animation.h"

class GolbinArcherAnimation : public EnemyAnimation {
    ENGINE_COMPONENT(GolbinArcherAnimation)
public:
    // One draw of the bow, shot to shot.
    static constexpr float AttackLength = 1.1f;

    float PlayAttack(std::function<void()> callback) override {
        EnemyAnimation::PlayAttack(std::move(callback));
        return AttackLength;
    }
    void PlayMove() override { Play(moveAnim, true); }
    void PlayIdle() override { Play(idleAnim, true); }
};
