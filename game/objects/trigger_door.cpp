#include "objects/trigger_door.h"

#include <algorithm>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "objects/palette.h"

void TriggerDoor::Fields(engine::Archive& a) {
    a.Field("door", door);
    a.Field("boxCollider", boxCollider);
}

void TriggerDoor::Start() {
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
    // The door hangs where the level put it until the switch moves it.
    if (auto* d = door.Get()) d->SetGravityScale(0);
}

bool TriggerDoor::Armed() const {
    auto* box = boxCollider.Get();
    return !box || box->Enabled();
}

void TriggerDoor::OnCollision() {
    Fire();
}
void TriggerDoor::OnHit() {
    Fire();
}

void TriggerDoor::Fire() {
    // Two things striking in the same step both report; only the first one counts.
    if (!animState.empty() && !Armed()) return;
    DisableCollision2D();
    if (auto* d = door.Get()) d->ActiveDoor();
    animState = "AnimTrigger";
    firedAt = GetGameObject().GetRuntime().GetTime().time;
}

void TriggerDoor::EnableCollision2D() {
    if (auto* box = boxCollider.Get()) box->SetEnabled(true);
}

void TriggerDoor::DisableCollision2D() {
    if (auto* box = boxCollider.Get()) box->SetEnabled(false);
}

void TriggerDoor::Draw(engine::Renderer& r) {
    const engine::Transform& t = GetTransform();
    engine::Vec2 size{0.8f, 0.2f}, center{0, 0};
    if (auto* box = boxCollider.Get()) {
        size = box->Size();
        center = box->Offset();
    }
    // Stone base across the lower half, the red plate on top sinking when fired.
    const engine::Vec2 base{size.x, size.y * 0.5f};
    Palette::FillLocalRect(r, t, center - engine::Vec2{0, size.y * 0.25f}, base, Palette::StoneDark);
    float sunk = 0;
    if (!animState.empty()) {
        const double since = GetGameObject().GetRuntime().GetTime().time - firedAt;
        sunk = std::clamp(static_cast<float>(since) / 0.2f, 0.0f, 1.0f);
    }
    const float plateHeight = size.y * 0.5f * (1 - 0.7f * sunk);
    const engine::Vec2 plate{size.x * 0.8f, plateHeight};
    Palette::FillLocalRect(r, t, center + engine::Vec2{0, plateHeight * 0.5f}, plate,
                           sunk > 0 ? Palette::Shade(Palette::PinRed, 0.7f) : Palette::PinRed);
    Palette::FillLocalRect(r, t, center + engine::Vec2{0, plateHeight - 0.02f}, {plate.x, 0.04f},
                           Palette::Shade(Palette::PinRed, 1.3f));
}
