#pragma once
// A pile of gold: the goal of coin levels. The hero gathers it by touching it; fire destroys it.
#include "engine/game_object.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class ObjectPileOfGold : public ObjectInGame, public IBurn, public IObjectTarget {
    ENGINE_COMPONENT(ObjectPileOfGold)
public:
    void Fields(engine::Archive& a) override;

    void OnBurn() override;
    ObjectType GetObjectType() override { return ObjectType::Coin; }
    engine::Transform& GetTargetTransform() override { return GetTransform(); }
    void HaveHadTarget(CharacterBase*) override {}
    void ResetTarget() override {}

    engine::GameObject* Particle() const { return particle.Get(); }

protected:
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Ref<engine::GameObject> particle;
};
