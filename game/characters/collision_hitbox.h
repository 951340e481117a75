#pragma once
// Sits on a character's body collider and takes the hazards' contacts for the body: whatever
// strikes, burns, freezes, clamps, poisons or blows up the collider reaches the character.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "objects/interfaces.h"

class CharacterBase;
class CharacterHitbox;

class CollisionHitbox : public engine::Component,
                        public IHit,
                        public ICollision,
                        public IBurn,
                        public IFreeze,
                        public IClamp,
                        public IPoison,
                        public IExplosion {
    ENGINE_COMPONENT(CollisionHitbox)
public:
    void Fields(engine::Archive& a) override;

    ::CharacterHitbox* CharacterHitbox() const { return characterHitbox.Get(); }

    void OnHit() override;
    void OnBurn() override;
    void OnFreeze() override;
    void OnClamp() override;
    void OnPoison() override;
    void OnExplosion(engine::Vec2 posBlast) override;
    void OnExplosion();
    void OnCollision() override {}

protected:
    // Switches, traps and mines learn they were touched.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    // The body, while the level still runs for it.
    CharacterBase* LiveBody() const;

    engine::Ref<::CharacterHitbox> characterHitbox;
};
