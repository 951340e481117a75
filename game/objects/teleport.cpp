#include "objects/teleport.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "objects/palette.h"
#include "objects/teleport_manager.h"

void Teleport::Fields(engine::Archive& a) {
    a.Field("isActiveTele", isActiveTele);
}

void Teleport::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!isActiveTele) return;
    engine::GameObject* parent = GetGameObject().Parent();
    if (auto* manager = parent ? parent->GetComponentInParent<TeleportManager>() : nullptr)
        manager->TelePort(this, &other);
}

void Teleport::OnTriggerExit2D(engine::Collider2D& other) {
    if (target.Get() != &other) return;
    isActiveTele = true;
    target.Reset();
}

void Teleport::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    // Sized to its own sensing circle, so what is drawn is what sends.
    float radius = 0.5f;
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) radius = circle->Radius();
    const float k = radius / 0.5f;
    const float pulse =
        0.5f + 0.5f * std::sin(static_cast<float>(GetGameObject().GetRuntime().GetTime().time) * 4);
    const float glow = isActiveTele ? 0.35f + 0.3f * pulse : 0.15f;
    Palette::FillLocalEllipse(r, t, {0, 0}, 0.6f * k, 0.6f * k,
                              Palette::WithAlpha(Palette::TeleportRim, glow));
    Palette::FillLocalEllipse(r, t, {0, 0}, 0.5f * k, 0.5f * k, Palette::TeleportRim);
    Palette::FillLocalEllipse(r, t, {0, 0}, 0.38f * k, 0.38f * k, Palette::TeleportCore);
    // Rings that light up only while the end can send.
    const engine::Color ring =
        isActiveTele ? Palette::TeleportRim : Palette::Shade(Palette::TeleportRim, 0.5f);
    for (float ringRadius : {0.28f, 0.16f}) {
        Palette::FillLocalEllipse(r, t, {0, 0}, ringRadius * k, ringRadius * k, ring);
        Palette::FillLocalEllipse(r, t, {0, 0}, (ringRadius - 0.05f) * k, (ringRadius - 0.05f) * k,
                                  Palette::TeleportCore);
    }
}
