#pragma once
// The sword the hero picks up to fight. It also strikes what it falls onto.
#include "engine/collider2d.h"
#include "engine/math.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

class Weapon : public ObjectInGame, public IObjectTarget, public ICollision, public IBurn, public ITeleport {
    ENGINE_COMPONENT(Weapon)
public:
    void Fields(engine::Archive& a) override;

    // The attack priority it gives whoever carries it.
    int AttackPoint() const { return attackPoint; }
    void SetAttackPoint(int value) { attackPoint = value; }

    void OnCollision() override {}
    void OnBurn() override;
    void OnTeleport(engine::Vec3 posEnd) override;
    ObjectType GetObjectType() override { return ObjectType::Sword; }
    engine::Transform& GetTargetTransform() override { return GetTransform(); }
    void HaveHadTarget(CharacterBase*) override {}
    void ResetTarget() override {}

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    // Judged by the velocity going into the step: a solid landing has already stopped the sword
    // by the time its contacts are reported.
    bool Falling() const { return stepVelocity.y < -0.01f; }

    int attackPoint = 0;
    engine::Vec2 stepVelocity;
};
