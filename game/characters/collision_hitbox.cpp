/*
 * Turns hazard contacts into calls on the character body, reached through the linked hit box.
 * Burning ends in DieMagma, freezing in OnFreeze and the other hazards in Die. A body that is
 * already dead is not filtered out here, so Die must tolerate repeated calls.
 */
#include "characters/collision_hitbox.h"

#include "characters/character_base.h"
#include "characters/character_hitbox.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "objects/object_in_game.h"

void CollisionHitbox::Fields(engine::Archive& a) {
    a.Field("characterHitbox", characterHitbox);
}

CharacterBase* CollisionHitbox::LiveBody() const {
    ::CharacterHitbox* hitbox = characterHitbox.Get();
    CharacterBase* body = hitbox ? hitbox->CharacterBase() : nullptr;
    // Null covers a missing link, a missing body and a finished level alike, so callers need one
    // check.
    return body && !body->IsFinishGame() ? body : nullptr;
}

void CollisionHitbox::OnHit() {
    if (CharacterBase* body = LiveBody()) body->Die();
}

void CollisionHitbox::OnBurn() {
    if (CharacterBase* body = LiveBody()) body->DieMagma();
}

void CollisionHitbox::OnFreeze() {
    ::CharacterHitbox* hitbox = characterHitbox.Get();
    // Goes round LiveBody: the finished-level check is left to the body's own OnFreeze.
    if (CharacterBase* body = hitbox ? hitbox->CharacterBase() : nullptr) body->OnFreeze();
}

void CollisionHitbox::OnClamp() {
    if (CharacterBase* body = LiveBody()) body->Die();
}

void CollisionHitbox::OnPoison() {
    if (CharacterBase* body = LiveBody()) body->Die();
}

void CollisionHitbox::OnExplosion(engine::Vec2) {
    // The blast position plays no part in the outcome.
    OnExplosion();
}

void CollisionHitbox::OnExplosion() {
    if (CharacterBase* body = LiveBody()) body->Die();
}

void CollisionHitbox::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject) return;
    if (ICollision* touched = FindContact<ICollision>(*collision.gameObject)) touched->OnCollision();
}
