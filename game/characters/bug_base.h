#pragma once
// The bug: crawls at what it sees like a goblin, but bites, and once it has stopped for a
// meeting it stays where it is.
#include "characters/character_base.h"

class BugAttack;
class BugMove;
class BugHitbox;
class BugAnimation;

class BugBase : public CharacterBase {
    ENGINE_COMPONENT(BugBase)
public:
    ::BugAttack* BugAttack();
    ::BugMove* BugMove();
    ::BugHitbox* BugHitbox();
    ::BugAnimation* BugAnimation();

    void Die() override;
    ObjectType GetObjectType() override { return ObjectType::Bug; }

protected:
    void Start() override;

private:
    engine::Ref<::BugAttack> bugAttack;
    engine::Ref<::BugMove> bugMove;
    engine::Ref<::BugHitbox> bugHitbox;
    engine::Ref<::BugAnimation> bugAnimation;
};
