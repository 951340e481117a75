#pragma once
// The goblin archer: stands where it was put and shoots at what it sees.
#include "characters/character_base.h"

class GolbinArcherAnimation;

class GolbinArcherBase : public CharacterBase {
    ENGINE_COMPONENT(GolbinArcherBase)
public:
    GolbinArcherAnimation* CharacterAnimation();

    void Die() override;
    ObjectType GetObjectType() override { return ObjectType::Golbin; }

protected:
    void Start() override;

private:
    engine::Ref<GolbinArcherAnimation> characterAnimation;
};
