#pragma once
// The bug's looks. Its mover clears the walking flag itself before asking for idle.
#include "characters/enemy_animation.h"

class BugAnimation : public EnemyAnimation {
    ENGINE_COMPONENT(BugAnimation)
public:
    void PlayIdle() override { Play(idleAnim, true); }
};
