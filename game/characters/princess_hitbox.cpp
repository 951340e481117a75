/*
 * Forwards contacts to the PrincessBase on the same object: a hero's hitbox triggers Rescure, a
 * hit goes to OnHit.
 */
#include "characters/princess_hitbox.h"

#include "characters/princess_base.h"
#include "engine/game_object.h"

::PrincessBase* PrincessHitbox::PrincessBase() {
    if (!princessBase) princessBase = GetComponent<::PrincessBase>();
    return princessBase.Get();
}

void PrincessHitbox::Communicate(CharacterHitbox* opponent) {
    ::CharacterBase* other = opponent ? opponent->CharacterBase() : nullptr;
    // Touching an enemy ends here, as does an opponent without a character.
    if (!other || other->CharacterType() != CharacterType::Hero) return;
    if (::PrincessBase* princess = PrincessBase()) princess->Rescure();
}

void PrincessHitbox::OnHit() {
    if (::PrincessBase* princess = PrincessBase()) princess->OnHit();
}
