/*
 * Runs the chest's collisions, its opening and its burning. FixedUpdate stores the velocity that
 * IsDown and the collision handler judge by, and the handler then picks one outcome: crush, be
 * taken, or touch. Breaking sets isBroken, which ends collision handling, and tells the rest of
 * the game through an event.
 */
#include "objects/chest.h"

#include <cmath>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/logs.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "services/sound_manager.h"

void Chest::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("shut", shut);
    a.Field("open", open);
}

void Chest::Awake() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
}

void Chest::Start() {
    engine::Transform* parent = GetTransform().Parent();
    // Kept so that OnTriggerExit2D can hand the chest back to it.
    oldParent = parent ? &parent->Owner() : nullptr;
    // A chest opened before Start keeps its open look.
    ShowOpen(!animState.empty());
}

void Chest::ShowOpen(bool opened) {
    if (engine::GameObject* g = shut.Get()) g->SetActive(!opened);
    if (engine::GameObject* g = open.Get()) g->SetActive(opened);
}

void Chest::FixedUpdate() {
    auto* body = rb2d.Get();
    stepVelocity = body ? body->Velocity() : engine::Vec2{};
}

bool Chest::IsDown() const {
    const engine::Vec2 v = ImpactVelocity();
    // At such low speed the direction means little, so a resting chest is not taken as falling.
    if (v.Magnitude() < 0.1f) return false;
    float angle = std::atan2(v.y, v.x) * engine::kRad2Deg;
    // atan2 gives -90 for straight down, which becomes 270 and passes; moving equally right and
    // down gives 315 and fails.
    if (angle < 0) angle += 360;
    return angle > 240 && angle < 300;
}

void Chest::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (isBroken || !collision.rigidbody || !collision.gameObject) return;
    engine::GameObject& struck = *collision.gameObject;
    const bool falling = ImpactVelocity().y < -0.01f;
    // The player is exempt from the crush, so a chest landing on him goes on to the checks below
    // and can be taken.
    if (IsDown() && !collision.rigidbody->GetGameObject().CompareTag("Player") && falling) {
        if (auto* hit = FindContact<IHit>(struck)) hit->OnHit();
        if (auto* sound = SoundManager::Instance())
            sound->PlayAudioClip(AudioClipDefine::MetalImpact, PlaySoundType::Override);
        return;
    }
    // Tried before the plain touch, so a taker gets EquipChest and not OnCollision as well.
    if (auto* taker = FindContact<IEquipable>(struck)) {
        taker->EquipChest(this);
        return;
    }
    if (auto* touched = FindContact<ICollision>(struck)) touched->OnCollision();
}

void Chest::OnTriggerExit2D(engine::Collider2D& other) {
    engine::Transform& t = GetTransform();
    // Only leaving the collider of the current parent's own object detaches the chest; other
    // triggers are ignored.
    if (!t.Parent() || t.Parent() != &other.GetTransform()) return;
    engine::GameObject* old = oldParent.Get();
    t.SetParent(old ? &old->GetTransform() : nullptr);
}

void Chest::OpenChest() {
    animState = "OpenChest";
    ShowOpen(true);
    GetGameObject().SetLayer(engine::LayerFromName("Character"));
    GetTransform().SetRotation(engine::Quat::Identity());
}

void Chest::OnBurn() {
    Logs::Log("Chest Was Burn => Game Lose!");
    BrokenChest();
}

void Chest::BrokenChest() {
    // Breaking twice would dispatch the event again and multiply the tint again, taking red from
    // 0.42 to about 0.18 of its original value.
    if (isBroken) return;
    isBroken = true;
    Logs::Log("Broken Chest");
    for (auto* sr : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        const engine::Color c = sr->color;
        sr->color = {c.r * BurntTint.r, c.g * BurntTint.g, c.b * BurntTint.b, c.a};
    }
    GetGameObject().SetLayer(engine::LayerFromName("Default"));
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Chest, Interactive::Destroy});
}
