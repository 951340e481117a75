#pragma once
// The bug's hit box decides meetings; hazards reach the bug through its body's CollisionHitbox.
#include "characters/character_hitbox.h"
#include "engine/math.h"
#include "objects/interfaces.h"

class BugBase;

class BugHitbox : public CharacterHitbox, public ITeleport {
    ENGINE_COMPONENT(BugHitbox)
public:
    ::BugBase* BugBase();

    void Destroy() override {}
    void Updating() override {}
    void Collision(CollisionHitbox*) override {}
    void Communicate(CharacterHitbox* opponent) override;
    void OnTeleport(engine::Vec3 posEnd) override;

private:
    engine::Ref<::BugBase> bugBase;
};
