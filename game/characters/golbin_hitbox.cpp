/*
 * Passes hazards on to the goblin's body component and turns a meeting with another character into
 * a fight. A hazard does nothing when the body component is not found. Communicate halts the walk
 * and starts the attack, whose end lets the goblin walk again.
 */
#include "characters/golbin_hitbox.h"

#include "characters/golbin_attack.h"
#include "characters/golbin_base.h"
#include "characters/golbin_move.h"
#include "core/logs.h"
#include "engine/game_object.h"

::GolbinBase* GolbinHitbox::GolbinBase() {
    if (!golbinBase) golbinBase = GetComponent<::GolbinBase>();
    return golbinBase.Get();
}

void GolbinHitbox::Communicate(CharacterHitbox* opponent) {
    ::GolbinBase* body = GolbinBase();
    ::CharacterBase* other = opponent ? opponent->CharacterBase() : nullptr;
    if (!body || !other) return;
    // Goblins leave each other alone and do not even stop.
    if (other->CharacterType() == CharacterType::Golbin) return;
    // StopMove also clears the permission to walk, so the goblin stands still until EndAttack
    // gives it back.
    if (GolbinMove* move = body->GolbinMove()) move->StopMove();
    if (GolbinAttack* attack = body->GolbinAttack()) attack->Attack(other);
}

void GolbinHitbox::OnHit() {
    Logs::Log("Golbin Archer Die");
    if (::GolbinBase* body = GolbinBase()) body->OnHit();
}

void GolbinHitbox::OnBurn() {
    Logs::Log("Golbin Archer Die");
    if (::GolbinBase* body = GolbinBase()) body->OnBurn();
}

void GolbinHitbox::OnPoison() {
    if (::GolbinBase* body = GolbinBase()) body->OnPoison();
}

void GolbinHitbox::OnFreeze() {
    if (::GolbinBase* body = GolbinBase()) body->OnFreeze();
}

void GolbinHitbox::OnClamp() {
    if (::GolbinBase* body = GolbinBase()) body->OnClamp();
}

void GolbinHitbox::OnExplosion(engine::Vec2) {
    // The place of the blast is dropped: the body is told just that it was hit by one.
    if (::GolbinBase* body = GolbinBase()) body->OnExplosion();
}

void GolbinHitbox::OnTeleport(engine::Vec3 posEnd) {
    if (::GolbinBase* body = GolbinBase()) body->GetTransform().SetPosition(posEnd);
}
