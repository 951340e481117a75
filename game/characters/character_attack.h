#pragma once
// A character's strength (its attack priority) and its attacks. Only the stronger side of a
// meeting attacks; equals leave each other alone.
#include "engine/component.h"
#include "engine/object.h"

class CharacterBase;

class CharacterAttack : public engine::Component {
public:
    void Fields(engine::Archive& a) override;

    ::CharacterBase* CharacterBase();

    int OrginAttackPriority() const { return startAttackPriority; }
    int CurrentAttackPriority() const { return currentAttackPriority; }
    bool IsAttacking() const { return isAttacking; }

    virtual void AddPriority(int addPriority) { currentAttackPriority += addPriority; }
    virtual void Attacking(::CharacterBase* opponent) = 0;
    virtual void EndAttack() { isAttacking = false; }
    virtual void Initialize() { currentAttackPriority = startAttackPriority; }
    virtual void Destroy() = 0;
    virtual void Updating() = 0;

    // Turns to the opponent and attacks when it is strictly weaker now.
    void Attack(::CharacterBase* opponent);
    bool CanAttack(int oppenentPriority) const { return oppenentPriority < currentAttackPriority; }

protected:
    engine::Ref<::CharacterBase> characterBase;
    int startAttackPriority = 0;
    int currentAttackPriority = 0;
    bool isAttacking = false;
};
