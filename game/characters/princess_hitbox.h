#pragma once
// The princess's hit box: the hero meeting her is her rescue; what strikes her kills her.
// Enemies that reach her act from their own side.
#include "characters/character_hitbox.h"
#include "objects/interfaces.h"

class PrincessBase;

class PrincessHitbox : public CharacterHitbox, public IHit {
    ENGINE_COMPONENT(PrincessHitbox)
public:
    ::PrincessBase* PrincessBase();

    void Destroy() override {}
    void Updating() override {}
    void Collision(CollisionHitbox*) override {}
    void Communicate(CharacterHitbox* opponent) override;
    void OnHit() override;

private:
    engine::Ref<::PrincessBase> princessBase;
};
