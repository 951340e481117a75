/*
 * Looks up the character body on first use and keeps the reference.
 */
#include "characters/character_hitbox.h"

#include "characters/character_base.h"
#include "engine/game_object.h"

::CharacterBase* CharacterHitbox::CharacterBase() {
    if (!characterBase) characterBase = GetComponent<::CharacterBase>();
    return characterBase.Get();
}
