/*
 * Runs the hero's walking as a chain of checks in Updating: states that forbid walking, then the
 * start or end of a fall, then the search for a target, then the decision to walk or stand. The
 * result sits in canMoveToward, which the delayed first step reads again later. StopMove clears
 * enableMove and Land restores it, while ChangeMass resets the body's weight whenever he stops or
 * sets off. Initialize has to run first, since it records the starting mass and the layers
 * ChangeMass relies on.
 */
#include "characters/hero_move.h"

#include <string>

#include "characters/hero_animation.h"
#include "characters/hero_attack.h"
#include "characters/hero_base.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "objects/interfaces.h"

namespace {
// What he may stand on at his own weight.
bool Bearable(const engine::GameObject& ground) {
    return ground.CompareTag("Chest") || ground.CompareTag("Stone") || ground.CompareTag("BarBell");
}
}  // namespace

void HeroMove::Fields(engine::Archive& a) {
    CharacterMove::Fields(a);
    a.Field("initMass", initMass);
}

::HeroBase* HeroMove::HeroBase() {
    if (!heroBase) heroBase = GetComponent<::HeroBase>();
    return heroBase.Get();
}

bool HeroMove::Attacking() {
    ::HeroBase* hero = HeroBase();
    ::HeroAttack* attack = hero ? hero->HeroAttack() : nullptr;
    // A hero without a HeroAttack counts as not attacking.
    return attack && attack->IsAttacking();
}

bool HeroMove::Armed() {
    ::HeroBase* hero = HeroBase();
    return hero && hero->IsEquipWeapon();
}

void HeroMove::Initialize() {
    isMoveFollowCondition = false;
    // Read before ChangeMass below, which overwrites the body's mass; in the other order startMass
    // could end up as HeavyMass.
    if (engine::Rigidbody2D* body = MyRigi()) startMass = body->Mass();
    layerCheckMass = engine::LayerMask::GetMask({"Stone", "Rock"});
    ChangeMass(false);
    enableMove = true;
}

void HeroMove::MoveFront() {
    CharacterMove::MoveFront();
    if (::HeroBase* hero = HeroBase())
        if (::HeroAnimation* look = hero->HeroAnimation()) look->PlayMove(hero->IsEquipWeapon());
}

void HeroMove::StopMove() {
    CharacterMove::StopMove();
    // This blocks only walking on the level's order. Updating can still send him toward a target
    // while enableMove is false.
    enableMove = false;
    ChangeMass(false);
    // During an attack the idle animation is left out, so that it does not replace the attack's
    // own.
    if (!Attacking())
        if (::HeroBase* hero = HeroBase())
            if (::HeroAnimation* look = hero->HeroAnimation()) look->PlayIdle(hero->IsEquipWeapon(), false);
}

void HeroMove::DirectionJumpDown() {
    ::HeroBase* hero = HeroBase();
    if (!hero) return;
    if (hero->JumpDownMoveLeft())
        hero->LookLeft();
    else
        hero->LookRight();
}

// Picks the weight in two steps: the ground gives startMass or HeavyMass, then an obstacle in the
// forward sweep overrides that with a glide down to LightMass. Passing true for ignorFace drops
// the second step, so the ground alone decides.
void HeroMove::ChangeMass(bool ignorFace) {
    engine::Rigidbody2D* body = MyRigi();
    engine::PhysicsWorld* world = GetGameObject().GetRuntime().Physics();
    if (!body || !world) return;
    const engine::Transform& t = GetTransform();
    const engine::Vec2 at = t.Position().XY();
    const engine::Vec2 up = t.Up().XY(), right = t.Right().XY();

    // What he stands on: the floor and the objects lying on it count too, so a chest (opened or
    // not) or a barbell bears him, and a stone a floor below does not.
    engine::LayerMask underfoot = layerCheckMass;
    underfoot.value |= engine::LayerMask::GetMask({"Default", "Ground", "Character"}).value;
    const engine::RaycastHit2D ground = world->BoxCast(at, {1, 0.1f}, 0, {0, -1}, 10, underfoot);
    // Finding no ground within the cast's 10 units also gives HeavyMass.
    const float mass =
        ground && ground.transform && Bearable(ground.transform->Owner()) ? startMass : HeavyMass;

    // The sweep starts one unit behind him and runs 4 along his right axis. Standing unrotated at
    // (0, 0), the box centre goes from (-1, -0.5) to (3, -0.5), and its height of 3 covers y from
    // -2 to 1.
    const engine::Vec2 from = at - up * 0.5f - right * 1.0f;
    const bool blocked = !world->BoxCastAll(from, {0.1f, 3}, 0, right, 4, layerCheckMass).empty();
    if (!blocked || ignorFace) {
        body->SetMass(mass);
        return;
    }
    // The tween outlives this call, so it reaches the body through a Ref. If the body is gone, the
    // getter reports LightMass, which is the end value, and the setter does nothing.
    engine::Ref<engine::Rigidbody2D> rigi(body);
    GetGameObject()
        .GetRuntime()
        .GetTweens()
        .Float([rigi] { return rigi ? rigi->Mass() : LightMass; },
               [rigi](float m) {
                   if (engine::Rigidbody2D* b = rigi.Get()) b->SetMass(m);
               },
               LightMass, LightenTime)
        .SetEase(engine::Ease::Linear)
        .SetTarget(&GetGameObject());
}

void HeroMove::Land() {
    // Cleared before the early return, so a landing is handled once even if he is dead, finished
    // or attacking at that moment.
    isFreeDown = false;
    ::HeroBase* hero = HeroBase();
    if (!hero || Attacking() || hero->IsDead() || hero->IsFinishGame()) return;
    enableMove = true;
    if (::HeroAnimation* look = hero->HeroAnimation()) look->PlayIdle(hero->IsEquipWeapon(), false);
    if (!isMoveFollowCondition) return;
    hero->FindTarget(false, true);
    // Nothing in sight where he landed: he sets off the way the level told him.
    if (!hero->Target() && hero->DirectionJumpDown()) DirectionJumpDown();
}

void HeroMove::Updating() {
    ::HeroBase* hero = HeroBase();
    if (!hero) return;
    // Clearing canMoveToward here also affects a pending start delay: its callback sees false and
    // does not release him.
    if (hero->IsDead() || hero->IsFinishGame() || Attacking() || hero->PreFinish()) {
        canMoveToward = false;
        return;
    }
    const bool dropping = IsFreeDrop();
    if (dropping && !isFreeDown) {
        // StopMove comes before PlayJump because it may play the idle animation, which would
        // otherwise replace the jump. Setting isFreeDown keeps this branch to the first frame of a
        // fall.
        StopMove();
        isFreeDown = true;
        canMoveToward = false;
        if (::HeroAnimation* look = hero->HeroAnimation()) look->PlayJump(hero->IsEquipWeapon());
        return;
    }
    if (!dropping && isFreeDown) Land();

    hero->FindTarget(true, hero->IsEquipWeapon());

    engine::GameObject* target = hero->Target();
    if (isMoveFollowCondition && enableMove) {
        // The level's order wins over everything below it: he walks even with no target, or with
        // an enemy on its way.
        canMoveToward = true;
    } else if (!target) {
        canMoveToward = false;
    } else if (!hero->WhoTarget()) {
        canMoveToward = true;
    } else {
        // Someone is coming for him: he waits for it, unless what he is after is a sword.
        IObjectTarget* what = target->GetComponentInParent<IObjectTarget>();
        // A target without an IObjectTarget in its parents counts as not a sword, so he waits.
        canMoveToward = what && what->GetObjectType() == ObjectType::Sword;
    }

    if (!canMoveToward) {
        // isIdle makes the animation start once on coming to rest instead of restarting each
        // frame.
        if (!isIdle)
            if (::HeroAnimation* look = hero->HeroAnimation()) look->PlayIdle(hero->IsEquipWeapon(), false);
        isIdle = true;
        ResetCount();
        return;
    }

    if (!enableMoveDelay) {
        if (!tweenStartMove.Active()) {
            engine::Ref<HeroMove> self(this);
            tweenStartMove = GetGameObject()
                                 .GetRuntime()
                                 .GetTweens()
                                 .DelayedCall(StartDelay,
                                              [self] {
                                                  HeroMove* move = self.Get();
                                                  if (!move) return;
                                                  // If he no longer wants to walk when the delay ends,
                                                  // the flag stays false and clearing the handle lets
                                                  // a later frame start a fresh 0.2 delay. Once the
                                                  // flag is set, later walks begin without a pause.
                                                  if (move->canMoveToward) move->enableMoveDelay = true;
                                                  move->tweenStartMove = {};
                                              })
                                 .SetTarget(&GetGameObject());
        }
        return;
    }

    if (isIdle) {
        // Weight is worked out again once on setting off, as what lies under or ahead of him may
        // have changed while he stood.
        ChangeMass(false);
        isIdle = false;
    }
    MoveToTarget();
}
