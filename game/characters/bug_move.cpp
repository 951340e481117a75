/*
 * Drives the bug each update: with no target it searches, and with one it crawls until StopMove.
 */
#include "characters/bug_move.h"

#include "characters/bug_animation.h"
#include "characters/bug_base.h"
#include "engine/game_object.h"

void BugMove::Fields(engine::Archive& a) {
    CharacterMove::Fields(a);
    a.Field("updateCheck", updateCheck);
}

::BugBase* BugMove::BugBase() {
    if (!bugBase) bugBase = GetComponent<::BugBase>();
    return bugBase.Get();
}

void BugMove::Updating() {
    ::BugBase* body = BugBase();
    if (!body) return;
    // With updateCheck set the target is chosen afresh on each update, so the bug can switch to a
    // nearer one.
    if (updateCheck) body->FindTarget(false, true);
    if (!body->Target()) {
        body->FindTarget(false, true);
        return;
    }
    if (enableMove)
        MoveToTarget();
    else
        countMove = timeWait;
}

void BugMove::MoveFront() {
    CharacterMove::MoveFront();
    if (::BugBase* body = BugBase())
        if (BugAnimation* look = body->BugAnimation()) look->PlayMove();
}

void BugMove::StopMove() {
    CharacterMove::StopMove();
    // In this class only Initialize sets this again, so a stopped bug stays put until it is
    // initialized anew.
    enableMove = false;
    if (::BugBase* body = BugBase())
        if (BugAnimation* look = body->BugAnimation()) {
            look->SetIsMoving(false);
            look->PlayIdle();
        }
}
