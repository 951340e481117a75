#pragma once
// The bug's bite: the opponent dies when it lands; a second later the bug stands easy, and
// stays put.
#include "characters/character_attack.h"

class BugBase;

class BugAttack : public CharacterAttack {
    ENGINE_COMPONENT(BugAttack)
public:
    static constexpr float RecoverTime = 1;

    ::BugBase* BugBase();

    void Attacking(::CharacterBase* opponent) override;
    void EndAttack() override;
    void Destroy() override {}
    void Updating() override {}

private:
    engine::Ref<::BugBase> bugBase;
};
