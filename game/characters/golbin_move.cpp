/*
 * Drives the goblin's walk from Updating: with a target it moves or waits, without one it
 * searches. StopMove withdraws the permission to walk, and the attack returns it through
 * SetEnableMove.
 */
#include "characters/golbin_move.h"

#include "characters/golbin_animation.h"
#include "characters/golbin_base.h"
#include "engine/game_object.h"

void GolbinMove::Fields(engine::Archive& a) {
    CharacterMove::Fields(a);
    a.Field("updateCheck", updateCheck);
}

::GolbinBase* GolbinMove::GolbinBase() {
    if (!golbinBase) golbinBase = GetComponent<::GolbinBase>();
    return golbinBase.Get();
}

void GolbinMove::Updating() {
    ::GolbinBase* body = GolbinBase();
    if (!body) return;
    // Read before the search below, which may leave the goblin without a target.
    const bool hadTarget = body->Target() != nullptr;
    if (updateCheck) body->FindTarget(false, true);
    if (body->Target()) {
        // Set even while walking is forbidden, and not cleared again here.
        wasMove = true;
        if (enableMove)
            MoveToTarget();
        else
            ResetCount();
        return;
    }
    body->FindTarget(false, true);
    // Without updateCheck nothing changes the target between the two reads, so this idle belongs
    // to a target lost in the repeated search.
    if (hadTarget)
        if (GolbinAnimation* look = body->GolbinAnimation()) look->PlayIdle();
}

void GolbinMove::MoveFront() {
    CharacterMove::MoveFront();
    if (::GolbinBase* body = GolbinBase())
        if (GolbinAnimation* look = body->GolbinAnimation()) look->PlayMove();
}

void GolbinMove::StopMove() {
    CharacterMove::StopMove();
    enableMove = false;
    if (::GolbinBase* body = GolbinBase())
        if (GolbinAnimation* look = body->GolbinAnimation()) {
            look->SetIsMoving(false);
            look->PlayIdle();
        }
}
