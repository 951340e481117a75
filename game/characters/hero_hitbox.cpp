/*
 * Turns a meeting with another character into action by the hero's own parts: the mover is stopped
 * first, then the other's CharacterType selects a fight through HeroAttack or a rescue through
 * HeroBase. HeroBase is looked up on first need and kept for later calls.
 */
#include "characters/hero_hitbox.h"

#include "characters/hero_attack.h"
#include "characters/hero_base.h"
#include "characters/hero_move.h"
#include "engine/game_object.h"

::HeroBase* HeroHitbox::HeroBase() {
    if (!heroBase) heroBase = GetComponent<::HeroBase>();
    return heroBase.Get();
}

void HeroHitbox::Communicate(CharacterHitbox* opponent) {
    ::HeroBase* hero = HeroBase();
    if (!hero || !opponent) return;
    // He is stopped before the other's type is known, so even meeting another hero, for whom the
    // switch does nothing, halts him.
    if (HeroMove* move = hero->HeroMove()) move->StopMove();
    ::CharacterBase* other = opponent->CharacterBase();
    if (!other) return;
    switch (other->CharacterType()) {
        case CharacterType::Golbin:
        case CharacterType::Bug:
            hero->SetIsHitWithEnemy(true);
            if (HeroAttack* attack = hero->HeroAttack()) attack->Attack(other);
            break;
        case CharacterType::Princess:
            hero->Rescure();
            break;
        case CharacterType::Hero:
            break;
    }
}

void HeroHitbox::OnTeleport(engine::Vec3 posEnd) {
    if (::HeroBase* hero = HeroBase()) hero->GetTransform().SetPosition(posEnd);
}
