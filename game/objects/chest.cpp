#include "objects/chest.h"

#include <algorithm>
#include <cmath>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/logs.h"
#include "engine/game_object.h"
#include "engine/layers.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "objects/palette.h"
#include "services/sound_manager.h"

void Chest::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
}

void Chest::Awake() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
}

void Chest::Start() {
    engine::Transform* parent = GetTransform().Parent();
    oldParent = parent ? &parent->Owner() : nullptr;
}

void Chest::FixedUpdate() {
    auto* body = rb2d.Get();
    stepVelocity = body ? body->Velocity() : engine::Vec2{};
}

bool Chest::IsDown() const {
    const engine::Vec2 v = ImpactVelocity();
    if (v.Magnitude() < 0.1f) return false;
    float angle = std::atan2(v.y, v.x) * engine::kRad2Deg;
    if (angle < 0) angle += 360;
    return angle > 240 && angle < 300;
}

void Chest::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (isBroken || !collision.rigidbody || !collision.gameObject) return;
    engine::GameObject& struck = *collision.gameObject;
    const bool falling = ImpactVelocity().y < -0.01f;
    if (IsDown() && !collision.rigidbody->GetGameObject().CompareTag("Player") && falling) {
        if (auto* hit = FindContact<IHit>(struck)) hit->OnHit();
        if (auto* sound = SoundManager::Instance())
            sound->PlayAudioClip(AudioClipDefine::MetalImpact, PlaySoundType::Override);
        return;
    }
    if (auto* taker = FindContact<IEquipable>(struck)) {
        taker->EquipChest(this);
        return;
    }
    if (auto* touched = FindContact<ICollision>(struck)) touched->OnCollision();
}

void Chest::OnTriggerExit2D(engine::Collider2D& other) {
    engine::Transform& t = GetTransform();
    if (!t.Parent() || t.Parent() != &other.GetTransform()) return;
    engine::GameObject* old = oldParent.Get();
    t.SetParent(old ? &old->GetTransform() : nullptr);
}

void Chest::OpenChest() {
    animState = "OpenChest";
    openedAt = GetGameObject().GetRuntime().GetTime().time;
    GetGameObject().SetLayer(engine::LayerFromName("Character"));
    GetTransform().SetRotation(engine::Quat::Identity());
}

void Chest::OnBurn() {
    Logs::Log("Chest Was Burn => Game Lose!");
    BrokenChest();
}

void Chest::BrokenChest() {
    if (isBroken) return;
    isBroken = true;
    Logs::Log("Broken Chest");
    GetGameObject().SetLayer(engine::LayerFromName("Default"));
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EffectToObject{Condition::Chest, Interactive::Destroy});
}

void Chest::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    engine::Vec2 size{1, 0.8f}, c{0, 0};
    if (auto* box = GetComponent<engine::BoxCollider2D>()) {
        size = box->Size();
        c = box->Offset();
    }
    const float w = size.x, h = size.y;
    const engine::Color wood = isBroken ? Palette::Charred : Palette::Wood;
    const engine::Color woodDark = isBroken ? Palette::Shade(Palette::Charred, 0.6f) : Palette::WoodDark;
    const engine::Color metal = isBroken ? Palette::StoneDark : Palette::Gold;
    const float bodyH = h * 0.62f, lidH = h - bodyH;
    const engine::Vec2 bottom = c - engine::Vec2{0, h * 0.5f};

    float open = 0;
    if (!animState.empty())
        open = std::clamp(static_cast<float>(GetGameObject().GetRuntime().GetTime().time - openedAt) / 0.4f,
                          0.0f, 1.0f);
    if (open > 0) {
        // Treasure shows as the lid swings back.
        Palette::FillLocalRect(r, t, bottom + engine::Vec2{0, bodyH + 0.04f}, {w * 0.84f, 0.14f},
                               Palette::Gold);
        for (int i = 0; i < 4; ++i)
            Palette::FillLocalEllipse(
                r, t, bottom + engine::Vec2{w * (-0.3f + 0.2f * static_cast<float>(i)), bodyH + 0.1f}, 0.08f,
                0.08f, i % 2 ? Palette::GoldLight : Palette::Gold, 10);
    }
    // Body, then its rim and bands.
    Palette::FillLocalRect(r, t, bottom + engine::Vec2{0, bodyH * 0.5f}, {w, bodyH}, woodDark);
    Palette::FillLocalRect(r, t, bottom + engine::Vec2{0, bodyH * 0.5f}, {w - 0.08f, bodyH - 0.08f}, wood);
    for (float x : {-w * 0.32f, w * 0.32f})
        Palette::FillLocalRect(r, t, bottom + engine::Vec2{x, bodyH * 0.5f}, {0.09f, bodyH}, metal);
    // The lid, lifted and tipped back while open.
    const float lift = open * lidH * 0.9f;
    const float lidLean = open * 0.5f;
    const engine::Vec2 lidBase = bottom + engine::Vec2{0, bodyH + lift};
    const float hw = w * 0.5f;
    Palette::FillLocalPolygon(r, t,
                              {lidBase + engine::Vec2{-hw, 0}, lidBase + engine::Vec2{hw, 0},
                               lidBase + engine::Vec2{hw * (1 - lidLean), lidH},
                               lidBase + engine::Vec2{-hw * (1 + lidLean * 0.2f), lidH}},
                              woodDark);
    Palette::FillLocalRect(r, t, lidBase + engine::Vec2{0, lidH * 0.45f}, {w - 0.1f, lidH * 0.7f}, wood);
    Palette::FillLocalRect(r, t, lidBase + engine::Vec2{0, 0.03f}, {w, 0.06f}, metal);
    // The lock.
    if (open == 0) {
        Palette::FillLocalRect(r, t, bottom + engine::Vec2{0, bodyH - 0.02f}, {0.16f, 0.2f}, metal);
        Palette::FillLocalEllipse(r, t, bottom + engine::Vec2{0, bodyH - 0.04f}, 0.03f, 0.03f, woodDark, 8);
    }
}
