#include "objects/weapon.h"

#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "objects/palette.h"

void Weapon::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("attackPoint", attackPoint);
}

void Weapon::Awake() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
}

void Weapon::FixedUpdate() {
    auto* body = rb2d.Get();
    stepVelocity = body ? body->Velocity() : engine::Vec2{};
}

void Weapon::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.AttachedRigidbody();
    if (!body) return;
    engine::GameObject& struck = other.GetGameObject();
    if (auto* bearer = FindContact<IEquipable>(struck)) {
        bearer->AddPriority(attackPoint);
        bearer->EquipWeapon(this);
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

void Weapon::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    // Point down along the local y axis, hilt up: how swords stand in the levels.
    Palette::FillLocalPolygon(
        r, t, {{0, -0.55f}, {0.07f, -0.42f}, {0.07f, 0.22f}, {-0.07f, 0.22f}, {-0.07f, -0.42f}},
        Palette::Steel);
    Palette::FillLocalPolygon(r, t, {{0, -0.5f}, {0.025f, -0.42f}, {0.025f, 0.2f}, {0, 0.2f}},
                              Palette::SteelLight);
    Palette::FillLocalRect(r, t, {0, 0.25f}, {0.34f, 0.07f}, Palette::Gold);
    Palette::FillLocalRect(r, t, {0, 0.36f}, {0.06f, 0.16f}, Palette::WoodDark);
    Palette::FillLocalEllipse(r, t, {0, 0.46f}, 0.05f, 0.05f, Palette::Gold, 10);
    Palette::FillLocalEllipse(r, t, {0, 0.25f}, 0.03f, 0.03f, Palette::Gem, 8);
}
