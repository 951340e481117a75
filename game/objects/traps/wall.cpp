/*
 * Keeps a wall's box and its pictures the same size and passes contacts on to whatever ran into
 * it. On Awake the box leads and the pictures are fitted to it; in the level-building calls the
 * picture leads and the box takes its drawn size.
 */
#include "objects/traps/wall.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "objects/interfaces.h"

namespace {
constexpr float kMortarInset = 0.12f;
}  // namespace

void Wall::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("renderer", renderer);
    a.Field("mortar", mortar);
    a.Field("box", box);
    a.Field("scale", scale);
}

void Wall::Awake() {
    // A level sizes the box, as it does for every piece of scenery; the stone is drawn to match.
    FitPictures();
}

void Wall::FitPictures() {
    engine::BoxCollider2D* b = box.Get();
    if (!b) return;
    if (engine::SpriteRenderer* picture = renderer.Get()) {
        picture->size = b->Size();
        picture->offset = b->Offset();
    }
    if (engine::SpriteRenderer* inside = mortar.Get()) {
        const engine::Vec2 s = b->Size();
        // Both sides must reach the limit: a 3 by 0.5 box shows no mortar.
        const bool big = s.x >= MortarFrom && s.y >= MortarFrom;
        inside->SetEnabled(big);
        inside->size = {s.x - kMortarInset, s.y - kMortarInset};
        inside->offset = b->Offset();
    }
}

void Wall::UpdateScale() {
    engine::SpriteRenderer* picture = renderer.Get();
    engine::BoxCollider2D* b = box.Get();
    if (picture && b) b->SetSize(picture->DrawnSize());
}

void Wall::UpdateSize(engine::Vec2 from, engine::Vec2 to) {
    engine::Transform& t = GetTransform();
    const engine::Vec2 mid = (from + to) * 0.5f;
    t.SetPosition({mid.x, mid.y, 0});
    if (engine::SpriteRenderer* picture = renderer.Get()) {
        const engine::Vec2 drawn = picture->DrawnSize();
        const float sy = t.LocalScale().y;
        // The size is multiplied by the object's scale when drawn, so it is divided out here: a
        // gap of 6 at scale 2 stores 3.
        picture->size = {drawn.x, sy != 0 ? (to - from).Magnitude() / sy : 0};
    }
    // The length runs along the local y axis, hence the extra quarter turn. From (0, 0) to (4, 0)
    // gives 0 + 90, which lays the wall flat.
    const float angle = std::atan2(to.y - from.y, to.x - from.x) * engine::kRad2Deg + 90;
    t.SetLocalEulerAngles({0, 0, angle});
    // Comes last because the box copies the size just given to the picture.
    UpdateScale();
}

void Wall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    if (ICollision* touch = FindContact<ICollision>(collision.collider->GetGameObject()))
        touch->OnCollision();
}
