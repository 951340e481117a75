#pragma once
// The archer's hit box: takes the hazards like a goblin's, and shows the fall again each time,
// and passes its collisions on to switches and traps. It never fights at close range.
#include "characters/character_hitbox.h"
#include "engine/math.h"
#include "objects/interfaces.h"

class GolbinArcherBase;

class GolbinArcherHitbox : public CharacterHitbox,
                           public IHit,
                           public IPoison,
                           public IBurn,
                           public IFreeze,
                           public IExplosion,
                           public IClamp,
                           public ITeleport {
    ENGINE_COMPONENT(GolbinArcherHitbox)
public:
    void Initialize() override;
    void Destroy() override {}
    void Updating() override {}
    void Collision(CollisionHitbox*) override {}
    void Communicate(CharacterHitbox*) override {}

    void OnHit() override;
    void OnBurn() override;
    void OnPoison() override;
    void OnFreeze() override;
    void OnClamp() override;
    void OnExplosion(engine::Vec2 posBlast) override;
    void OnTeleport(engine::Vec3 posEnd) override;

protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    GolbinArcherBase* Archer();
    void ShowDeath();

    engine::Ref<GolbinArcherBase> golbinArcherBase;
};
