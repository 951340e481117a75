#pragma once
// The princess: she waits where the level put her. The hero reaching her wins the level; a
// falling object, an arrow or a stronger enemy reaching her first loses it. Either way her fate
// is settled once: a rescued princess cannot die, a dead one cannot be rescued.
#include "characters/character_base.h"
#include "objects/interfaces.h"

class PrincessAttack;
class PrincessMove;
class PrincessHitbox;
class PrincessAnimation;
class Weapon;
class Chest;

class PrincessBase : public CharacterBase, public IEquipable {
    ENGINE_COMPONENT(PrincessBase)
public:
    void Fields(engine::Archive& a) override;

    ::PrincessAttack* PrincessAttack();
    ::PrincessMove* PrincessMove();
    ::PrincessHitbox* PrincessHitbox();
    ::PrincessAnimation* PrincessAnimation();

    bool PreFinish() const { return preFinish; }

    void Rescure();
    void Die() override;
    ObjectType GetObjectType() override { return ObjectType::Princess; }

    // She takes nothing: swords and chests pass her by.
    void EquipWeapon(Weapon*) override {}
    void EquipChest(Chest*) override {}
    void EquipGold() override;
    void AddPriority(int) override {}

private:
    bool preFinish = false;
    engine::Ref<::PrincessAttack> princessAttack;
    engine::Ref<::PrincessMove> princessMove;
    engine::Ref<::PrincessHitbox> princessHitbox;
    engine::Ref<::PrincessAnimation> princessAnimation;
    engine::Ref<engine::GameObject> heartParticle;
};
