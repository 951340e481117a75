#pragma once
// The goblin's blow: the opponent dies when it lands; a second later the goblin walks on to
// whatever it sees next.
#include "characters/character_attack.h"

class GolbinBase;

class GolbinAttack : public CharacterAttack {
    ENGINE_COMPONENT(GolbinAttack)
public:
    static constexpr float RecoverTime = 1;

    ::GolbinBase* GolbinBase();

    void Attacking(::CharacterBase* opponent) override;
    void EndAttack() override;
    void Destroy() override {}
    void Updating() override {}

private:
    engine::Ref<::GolbinBase> golbinBase;
};
