#pragma once
// What goblins, archers and bugs share in their looks: the named animations of their skeleton,
// a walk that is started once, and a tint when they die. Each kind adjusts a little.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/skeleton.h"

class EnemyAnimation : public engine::Component {
public:
    void Fields(engine::Archive& a) override;

    // Returns how long the attack lasts.
    virtual float PlayAttack(std::function<void()> onAttack);
    virtual void PlayMove();
    void StopMove() { isMoving = false; }
    virtual void PlayIdle();
    void PlayDead();

    bool IsMoving() const { return isMoving; }
    void SetIsMoving(bool value) { isMoving = value; }
    engine::SkeletonAnimation* SkeletonAnim() const { return skeletonAnim.Get(); }
    std::string CurrentAnimation() const;

    std::string attackAnim, attackEvent, moveAnim, idleAnim, deadAnim;
    engine::Color colorDead = engine::Color::White();

protected:
    void Start() override;
    void Play(const std::string& name, bool loop);
    float LengthOf(const std::string& name) const;

    engine::Ref<engine::SkeletonAnimation> skeletonAnim;
    std::function<void()> onAttack;
    bool isMoving = false;
};
