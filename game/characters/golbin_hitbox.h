/*
 * Puts the character hit box and the hazard interfaces on one component, so whoever touches the
 * goblin can ask for the interface it needs, as the arrow does with IHit. The handlers lead to the
 * goblin's body component.
 */
#pragma once
// The goblin's hit box: on its body collider, it takes the hazards itself and decides meetings.
#include "characters/character_hitbox.h"
#include "engine/math.h"
#include "objects/interfaces.h"

class GolbinBase;

class GolbinHitbox : public CharacterHitbox,
                     public IHit,
                     public IPoison,
                     public IBurn,
                     public IFreeze,
                     public IExplosion,
                     public IClamp,
                     public ITeleport {
    ENGINE_COMPONENT(GolbinHitbox)
public:
    ::GolbinBase* GolbinBase();

    void Destroy() override {}
    void Updating() override {}
    void Collision(CollisionHitbox*) override {}
    void Communicate(CharacterHitbox* opponent) override;

    void OnHit() override;
    void OnBurn() override;
    void OnPoison() override;
    void OnFreeze() override;
    void OnClamp() override;
    void OnExplosion(engine::Vec2 posBlast) override;
    void OnTeleport(engine::Vec3 posEnd) override;

private:
    // Filled by GolbinBase() on first use and looked up again whenever it is empty.
    engine::Ref<::GolbinBase> golbinBase;
};
