/*
 * Keeps one end's active flag and picture in step and reports arrivals to the manager found above
 * it. The manager quiets the receiving end and records the arrival as its target; when that
 * collider leaves, the end wakes.
 */
#include "objects/teleport.h"

#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "objects/teleport_manager.h"

void Teleport::Fields(engine::Archive& a) {
    a.Field("isActiveTele", isActiveTele);
    a.Field("spriteActive", spriteActive);
    a.Field("spriteIdle", spriteIdle);
}

void Teleport::SetIsActiveTele(bool value) {
    isActiveTele = value;
    ShowState();
}

void Teleport::ShowState() {
    if (auto* sr = GetComponent<engine::SpriteRenderer>())
        sr->sprite = isActiveTele ? spriteActive : spriteIdle;
}

void Teleport::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!isActiveTele) return;
    engine::GameObject* parent = GetGameObject().Parent();
    if (auto* manager = parent ? parent->GetComponentInParent<TeleportManager>() : nullptr)
        manager->TelePort(this, &other);
}

void Teleport::OnTriggerExit2D(engine::Collider2D& other) {
    // Other colliders leaving must not wake the end while the newcomer is still inside.
    if (target.Get() != &other) return;
    target.Reset();
    SetIsActiveTele(true);
}
