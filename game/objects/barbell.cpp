#include "objects/barbell.h"

#include <cmath>

#include "engine/collider2d.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "objects/interfaces.h"
#include "objects/palette.h"

void Barbell::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("sortingOrder", sortingOrder);
}

void Barbell::Start() {
    if (!rb2d) rb2d = GetComponent<engine::Rigidbody2D>();
}

void Barbell::FixedUpdate() {
    fallingBeforeStep = IsMoveDown();
}

void Barbell::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.rigidbody || !collision.gameObject) return;
    if (fallingBeforeStep) {
        if (IHit* hit = FindContact<IHit>(*collision.gameObject)) hit->OnHit();
    } else {
        if (ICollision* touch = FindContact<ICollision>(*collision.gameObject)) touch->OnCollision();
    }
}

void Barbell::Draw(engine::Renderer& r) {
    const Palette::WorldBox b = Palette::BoxOf(*this, {2, 0.4f});
    const engine::Vec2 c = b.center, size = b.size, along = b.along;
    const float angle = b.angle;
    // The bar, then two plates and collars near each end.
    r.FillRect(c, {size.x, size.y * 0.25f}, angle, Palette::Steel);
    for (float side : {-1.0f, 1.0f}) {
        const engine::Vec2 plate = c + along * (side * size.x * 0.36f);
        r.FillRect(plate, {size.x * 0.1f, size.y}, angle, Palette::Iron);
        r.FillRect(plate + along * (side * size.x * 0.08f), {size.x * 0.06f, size.y * 0.75f}, angle,
                   Palette::Iron);
        r.FillRect(plate - along * (side * size.x * 0.07f), {size.x * 0.03f, size.y * 0.4f}, angle,
                   Palette::SteelLight);
    }
}
