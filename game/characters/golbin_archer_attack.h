/*
 * Declares a ranged attack driven wholly from Updating, with the state deciding whether the archer
 * searches or waits out a draw.
 */
#pragma once
// The archer's work: look, and while something is in sight, draw and shoot once every 1.1 s.
#include <string>

#include "characters/character_attack.h"
#include "engine/object.h"

class GolbinArcherBase;

class GolbinArcherAttack : public CharacterAttack {
    ENGINE_COMPONENT(GolbinArcherAttack)
public:
    enum class Status { Detect = 0, Attack = 1, Idle = 2 };

    void Fields(engine::Archive& a) override;

    void Initialize() override;
    // Being handed an opponent starts nothing; shots come from the search alone.
    void Attacking(::CharacterBase*) override {}
    void Destroy() override {}
    void Updating() override;

    void SetStatusDetect();
    void SetStatusAttack();
    void OnCreateBullet();

    Status GetStatus() const { return status; }

private:
    // Null until Initialize has run, so callers check it.
    GolbinArcherBase* Archer();

    Status status = Status::Detect;
    engine::Ref<GolbinArcherBase> golbinArcherBase;
    std::string eventAttack;
    // Optional: without it arrows start at the archer's own position.
    engine::Ref<engine::GameObject> pointSpawm;
    engine::Ref<engine::GameObject> bulletPrefab;
};
