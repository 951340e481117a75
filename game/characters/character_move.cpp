/*
 * Moves a character by setting its rigid body's velocity. MoveToTarget decides whether to walk and
 * which way to face, MoveFront sets the pace and watches for progress, and PushUp gives the kick
 * when progress stops. The stall timer and last position carry over between calls, and each
 * stalled call adds a whole frame's time, so MoveFront should run at most once per frame.
 */
#include "characters/character_move.h"

#include "characters/character_attack.h"
#include "characters/character_base.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

void CharacterMove::Fields(engine::Archive& a) {
    a.Field("timeWait", timeWait);
    a.Field("moveSpeed", moveSpeed);
    a.Field("speedDrop", speedDrop);
    a.Field("canJump", canJump);
    a.Field("checkDown", checkDown);
    a.Field("onlyJumpSmall", onlyJumpSmall);
}

::CharacterBase* CharacterMove::CharacterBase() {
    if (!characterBase) characterBase = GetComponent<::CharacterBase>();
    return characterBase.Get();
}

engine::Rigidbody2D* CharacterMove::MyRigi() {
    if (!myRigi) myRigi = GetComponent<engine::Rigidbody2D>();
    return myRigi.Get();
}

void CharacterMove::StopMove() {
    // The vertical speed is kept, so stopping in mid-air does not halt a fall.
    if (engine::Rigidbody2D* body = MyRigi()) body->SetVelocity({0, body->Velocity().y});
}

bool CharacterMove::IsFreeDrop() {
    engine::Rigidbody2D* body = MyRigi();
    // The comparison is signed: with speedDrop at -2, a velocity of -3 counts as dropping and -1
    // does not.
    return body && body->Velocity().y <= speedDrop;
}

void CharacterMove::LookTarget(engine::Vec2 targetPoint) {
    ::CharacterBase* base = CharacterBase();
    engine::Rigidbody2D* body = MyRigi();
    if (!base || !body) return;
    // Straight above or below counts as to the left.
    if (targetPoint.x - body->Position().x > 0)
        base->LookRight();
    else
        base->LookLeft();
}

void CharacterMove::MoveToTarget() {
    ::CharacterBase* base = CharacterBase();
    if (!base) return;
    ::CharacterAttack* attack = base->CharacterAttack();
    // During an attack the character neither turns nor gets a new velocity here; whatever speed it
    // had remains.
    if (attack && attack->IsAttacking()) return;
    engine::GameObject* target = base->Target();
    if (!target) {
        MoveFront();
        return;
    }
    // A character as strong as this one or stronger is faced but not walked up to: it comes
    // itself, or the two stay apart. Strength as placed counts, not what a sword added.
    auto* other = target->GetComponentInParent<::CharacterBase>();
    if (!other) {
        MoveFront();
    } else {
        ::CharacterAttack* theirs = other->CharacterAttack();
        // Strictly weaker only: priority 2 against this one's 3 is walked up to, 3 against 3 is
        // not. If either side has no attack component, there is no walking.
        if (attack && theirs && theirs->OrginAttackPriority() < attack->OrginAttackPriority()) MoveFront();
    }
    LookTarget(target->GetTransform().Position().XY());
}

void CharacterMove::MoveFront() {
    engine::Rigidbody2D* body = MyRigi();
    if (!body) return;
    const float forward = GetTransform().Right().x;
    body->SetVelocity({forward * moveSpeed, body->Velocity().y});
    // Tested before this frame's time is added. With a wait of 0.15 and stalled frames of 0.1, the
    // timer reads 0.1, then 0.2, and the third call pushes.
    if (countMove > timeWait) {
        PushUp();
        countMove = 0;
    }
    const engine::Vec2 pos = body->Position();
    // Distance covers both axes, so rising or falling also counts as progress and clears the
    // timer.
    if (engine::Vec2::Distance(lastPos, pos) <= ProgressEpsilon)
        countMove += GetGameObject().GetRuntime().GetTime().deltaTime;
    else
        countMove = 0;
    lastPos = pos;
}

void CharacterMove::PushUp() {
    engine::Rigidbody2D* body = MyRigi();
    if (!body) return;
    const engine::Vec2 v = body->Velocity();
    if (canJump) {
        // Nothing in this class sets the count back, so walking freely for a while does not bring
        // the small hops back.
        ++countJump;
        const bool big = countJump > SmallHopsFirst && !onlyJumpSmall;
        body->SetVelocity({v.x, big ? BigHop : SmallHop});
    } else if (checkDown) {
        body->SetVelocity({v.x, PushDown});
    }
}
