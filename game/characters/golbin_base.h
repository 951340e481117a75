#pragma once
// The goblin: walks at what it sees and strikes it down when it is the stronger.
#include "characters/character_base.h"

class GolbinAttack;
class GolbinMove;
class GolbinHitbox;
class GolbinAnimation;

class GolbinBase : public CharacterBase {
    ENGINE_COMPONENT(GolbinBase)
public:
    ::GolbinAttack* GolbinAttack();
    ::GolbinMove* GolbinMove();
    ::GolbinHitbox* GolbinHitbox();
    ::GolbinAnimation* GolbinAnimation();

    void Die() override;
    ObjectType GetObjectType() override { return ObjectType::Golbin; }

protected:
    void Start() override;

private:
    engine::Ref<::GolbinAttack> golbinAttack;
    engine::Ref<::GolbinMove> golbinMove;
    engine::Ref<::GolbinHitbox> golbinHitbox;
    engine::Ref<::GolbinAnimation> golbinAnimation;
};
