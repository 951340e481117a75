/*
 * Settles what the bug does when it meets another character: it stops, then may attack, and a
 * teleport moves its body straight to the end point.
 */
#include "characters/bug_hitbox.h"

#include "characters/bug_attack.h"
#include "characters/bug_base.h"
#include "characters/bug_move.h"
#include "engine/game_object.h"

::BugBase* BugHitbox::BugBase() {
    if (!bugBase) bugBase = GetComponent<::BugBase>();
    return bugBase.Get();
}

void BugHitbox::Communicate(CharacterHitbox* opponent) {
    ::BugBase* body = BugBase();
    ::CharacterBase* other = opponent ? opponent->CharacterBase() : nullptr;
    if (!body || !other) return;
    // It stops for anybody, goblins too, but never bites a goblin.
    if (BugMove* move = body->BugMove()) move->StopMove();
    if (other->CharacterType() == CharacterType::Golbin) return;
    // Attack still compares priorities, so an equal or stronger opponent is only turned towards,
    // not bitten.
    if (BugAttack* attack = body->BugAttack()) attack->Attack(other);
}

void BugHitbox::OnTeleport(engine::Vec3 posEnd) {
    if (::BugBase* body = BugBase()) body->GetTransform().SetPosition(posEnd);
}
