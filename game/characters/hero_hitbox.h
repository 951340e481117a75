#pragma once
// What the hero does on meeting someone: he stops, then fights an enemy or rescues the princess.
#include "characters/character_hitbox.h"
#include "engine/math.h"
#include "objects/interfaces.h"

class HeroBase;

class HeroHitbox : public CharacterHitbox, public ITeleport {
    ENGINE_COMPONENT(HeroHitbox)
public:
    ::HeroBase* HeroBase();

    void Initialize() override {}
    void Destroy() override {}
    void Updating() override {}
    void Collision(CollisionHitbox*) override {}
    void Communicate(CharacterHitbox* opponent) override;
    void OnTeleport(engine::Vec3 posEnd) override;

private:
    engine::Ref<::HeroBase> heroBase;
};
