#pragma once
// The goblin's looks.
#include "characters/enemy_animation.h"

class GolbinAnimation : public EnemyAnimation {
    ENGINE_COMPONENT(GolbinAnimation)
};
