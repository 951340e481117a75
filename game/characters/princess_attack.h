#pragma once
// The princess never attacks and cannot be made stronger; her strength only tells an enemy
// whether it can strike her.
#include "characters/character_attack.h"

class PrincessAttack : public CharacterAttack {
    ENGINE_COMPONENT(PrincessAttack)
public:
    void Attacking(::CharacterBase*) override {}
    void AddPriority(int) override {}
    void Destroy() override {}
    void Updating() override {}
};
