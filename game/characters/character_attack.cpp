/*
 * Turns a character to its opponent, then starts the subclass's attack if its current priority is
 * higher.
 */
#include "characters/character_attack.h"

#include "characters/character_base.h"
#include "characters/character_move.h"
#include "engine/game_object.h"

void CharacterAttack::Fields(engine::Archive& a) {
    a.Field("startAttackPriority", startAttackPriority);
}

::CharacterBase* CharacterAttack::CharacterBase() {
    if (!characterBase) characterBase = GetComponent<::CharacterBase>();
    return characterBase.Get();
}

void CharacterAttack::Attack(::CharacterBase* opponent) {
    if (!opponent) return;
    if (::CharacterBase* own = CharacterBase())
        if (CharacterMove* move = own->CharacterMove())
            move->LookTarget(opponent->GetTransform().Position().XY());
    CharacterAttack* theirs = opponent->CharacterAttack();
    // Priority 3 attacks 2, but 3 against 3 does nothing beyond the turn.
    if (theirs && CanAttack(theirs->CurrentAttackPriority())) {
        // Set first, so an Attacking that ends the attack immediately is not overruled.
        isAttacking = true;
        Attacking(opponent);
    }
}
