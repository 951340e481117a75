#pragma once
// Decides what happens when this character meets another one: a fight, a rescue, or nothing.
#include "engine/component.h"
#include "engine/object.h"

class CharacterBase;
class CollisionHitbox;

class CharacterHitbox : public engine::Component {
public:
    ::CharacterBase* CharacterBase();

    virtual void Initialize() {}
    virtual void Destroy() = 0;
    virtual void Updating() = 0;
    virtual void Communicate(CharacterHitbox* opponent) = 0;
    virtual void Collision(CollisionHitbox* collisionHitbox) = 0;

protected:
    engine::Ref<::CharacterBase> characterBase;
};
