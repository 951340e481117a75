/*
 * Passes each hazard to the archer's body and then shows the death animation. Teleporting only
 * moves the archer, and touching an object notifies that object instead. The handlers share one
 * cached body reference and skip the body's part when there is none.
 */
#include "characters/golbin_archer_hitbox.h"

#include "characters/golbin_archer_animation.h"
#include "characters/golbin_archer_base.h"
#include "core/logs.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "objects/object_in_game.h"

void GolbinArcherHitbox::Initialize() {
    golbinArcherBase = GetComponent<GolbinArcherBase>();
}

GolbinArcherBase* GolbinArcherHitbox::Archer() {
    // Looked up here as well, so a contact that arrives before Initialize still finds the body.
    if (!golbinArcherBase) golbinArcherBase = GetComponent<GolbinArcherBase>();
    return golbinArcherBase.Get();
}

void GolbinArcherHitbox::ShowDeath() {
    // Changes the looks only; marking the archer dead and removing its colliders is the work of
    // Die in the body.
    if (GolbinArcherBase* archer = Archer())
        if (GolbinArcherAnimation* look = archer->CharacterAnimation()) look->PlayDead();
}

void GolbinArcherHitbox::OnHit() {
    Logs::Log("Golbin Archer Die");
    if (GolbinArcherBase* archer = Archer()) archer->OnHit();
    ShowDeath();
}

void GolbinArcherHitbox::OnBurn() {
    Logs::Log("Golbin Archer Die");
    if (GolbinArcherBase* archer = Archer()) archer->OnBurn();
    ShowDeath();
}

void GolbinArcherHitbox::OnPoison() {
    if (GolbinArcherBase* archer = Archer()) archer->OnPoison();
    ShowDeath();
}

void GolbinArcherHitbox::OnFreeze() {
    if (GolbinArcherBase* archer = Archer()) archer->OnFreeze();
    ShowDeath();
}

void GolbinArcherHitbox::OnClamp() {
    if (GolbinArcherBase* archer = Archer()) archer->OnClamp();
    ShowDeath();
}

// The blast point is dropped, as the body's handler takes no position.
void GolbinArcherHitbox::OnExplosion(engine::Vec2) {
    if (GolbinArcherBase* archer = Archer()) archer->OnExplosion();
    ShowDeath();
}

void GolbinArcherHitbox::OnTeleport(engine::Vec3 posEnd) {
    // Sets the position directly and leaves the velocity as it was, so a falling archer arrives
    // still falling.
    if (GolbinArcherBase* archer = Archer()) archer->GetTransform().SetPosition(posEnd);
}

void GolbinArcherHitbox::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject) return;
    // Objects that do not implement ICollision yield null and are ignored.
    if (ICollision* touched = FindContact<ICollision>(*collision.gameObject)) touched->OnCollision();
}
