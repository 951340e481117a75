/*
 * Decides what a weapon does to a body that enters its trigger: one that can carry it is given it,
 * and others are hit if it is falling or merely touched if not.
 */
#include "objects/weapon.h"

#include "engine/game_object.h"
#include "engine/rigidbody2d.h"

void Weapon::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("attackPoint", attackPoint);
}

void Weapon::Awake() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
}

void Weapon::FixedUpdate() {
    auto* body = rb2d.Get();
    // Without a body the velocity counts as zero, so the weapon is not falling.
    stepVelocity = body ? body->Velocity() : engine::Vec2{};
}

void Weapon::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    if (!body) return;
    engine::GameObject& struck = other.GetGameObject();
    if (auto* bearer = FindContact<IEquipable>(struck)) {
        bearer->AddPriority(attackPoint);
        bearer->EquipWeapon(this);
        // A bearer takes the weapon and is not struck by it as well.
        return;
    }
    if (Falling()) {
        if (auto* hit = FindContact<IHit>(struck)) hit->OnHit();
    } else if (auto* touched = FindContact<ICollision>(struck)) {
        touched->OnCollision();
    }
}

void Weapon::OnBurn() {
    GetGameObject().SetActive(false);
}

void Weapon::OnTeleport(engine::Vec3 posEnd) {
    GetTransform().SetPosition(posEnd);
}
