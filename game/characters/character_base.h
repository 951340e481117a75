#pragma once
// The body of every character: its life cycle, the search for something to go for, hazards and
// leaving play. The mover, the attacker and the hit box beside it do the rest; the body runs
// their updates each frame while the character is alive and the level goes on.
#include <cstdint>
#include <vector>

#include "characters/character_type.h"
#include "core/class_fsm.h"
#include "core/event_key.h"
#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "objects/interfaces.h"
#include "objects/object_type.h"

class CharacterAttack;
class CharacterMove;
class CharacterHitbox;

class CharacterBase : public engine::Component, public IObjectTarget {
public:
    // How far a sweep looks when no wall stops it.
    static constexpr float SweepLength = 10;
    // Casts mirrored left and right differ in the last bits; closer than this is a tie, and a
    // tie keeps the hit found first (the right side's).
    static constexpr float TieDistance = 1e-4f;

    void Fields(engine::Archive& a) override;

    ::CharacterAttack* CharacterAttack();
    ::CharacterMove* CharacterMove();
    ::CharacterHitbox* CharacterHitbox();
    Class_FSM::StateController<>* StateController();

    engine::GameObject* Target() const { return target.Get(); }
    ::CharacterType CharacterType() const { return type; }
    bool IsFinishGame() const { return isFinishGame; }
    engine::Collider2D* ColliderWithGround() const { return colliderWithGround.Get(); }
    CharacterBase* WhoTarget() const { return whoTarget.Get(); }
    bool IsInitialized() const { return isInitialized; }
    const std::vector<ObjectType>& Targets() const { return targets; }
    int LayerDead() const { return layerDead; }
    // The hits of the last search, right side first.
    const std::vector<engine::RaycastHit2D>& TargetHits() const { return targethits; }

    virtual void Initialize();
    virtual void Destroy();
    virtual void Updating();
    virtual bool IsDead() { return isDead; }
    virtual void Die() = 0;
    virtual void DieMagma() { Die(); }
    virtual void LoseNormal() { Die(); }
    virtual void EndGame(const EventKey::EndGame& result);
    ObjectType GetObjectType() override = 0;
    void ResetTarget() override { whoTarget.Reset(); }

    engine::Transform& GetTargetTransform() override { return GetTransform(); }
    void HaveHadTarget(CharacterBase* character) override { whoTarget = character; }

    void FindTarget(bool isPlayer, bool hasWeapon);
    void LookLeft();
    void LookRight();
    void RemoveCollider();

    // Hazards, each ignored once the level has ended.
    void OnBurn();
    void OnExplosion();
    void OnHit();
    void OnPoison();
    void OnClamp();
    void OnFreeze();
    void OnCollision() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The thing a target transform stands for, if it is something characters go for.
    static IObjectTarget* TargetOf(engine::GameObject* object);

    engine::Ref<::CharacterAttack> characterAttack;
    engine::Ref<::CharacterMove> characterMove;
    engine::Ref<::CharacterHitbox> characterHitbox;
    engine::Ref<Class_FSM::StateController<>> stateController;
    ::CharacterType type = ::CharacterType::Golbin;
    std::vector<ObjectType> targets;
    engine::Vec2 boxSize{1, 1};
    engine::LayerMask layerFindTarget;
    engine::LayerMask layerGround;
    engine::Ref<engine::GameObject> pointLeft, pointRight;
    engine::Ref<engine::Collider2D> colliderWithGround;
    std::vector<engine::Ref<engine::Collider2D>> colliderNeedDeactive;
    engine::Ref<engine::GameObject> ice;
    bool isInitialized = false;
    bool isFinishGame = false;
    bool isDead = false;
    engine::Ref<engine::GameObject> target;
    std::vector<engine::RaycastHit2D> targethits;
    engine::Ref<CharacterBase> whoTarget;
    int layerDead = 0;

private:
    void OnEndGameEvent(const EventKey::EndGame& result);
    // One side of the search: the hits it adds to targethits.
    void Sweep(engine::GameObject* from, engine::Vec2 direction);
    bool listening = false;
};
