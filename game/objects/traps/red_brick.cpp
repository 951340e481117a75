/*
 * Lays out a brick of variable width and removes it when a blast arrives. Awake sizes the pictures
 * and then fits the collider to them, in that order, because the box copies the drawn size.
 * OnExplosion leaves pooled debris behind and switches the brick off.
 */
#include "objects/traps/red_brick.h"

#include "core/pool_manager.h"
#include "engine/game_object.h"
#include "objects/slider_bar.h"

void RedBrick::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("box", box);
    a.Field("renderer", renderer);
    a.Field("size", size);
    a.Field("sliderBar", sliderBar);
    a.Field("debris", debris);
}

void RedBrick::Awake() {
    // A level sets only the width; everything else follows from it.
    UpdateSize();
    UpdateScale();
}

void RedBrick::Start() {
    if (SliderBar* slider = sliderBar.Get()) slider->Lock(false);
}

void RedBrick::UpdateSize() {
    engine::SpriteRenderer* main = renderer.Get();
    if (!main) return;
    // The height is read from the main picture, so only the width changes.
    const float height = main->DrawnSize().y;
    // The frame and the cracks over the bricks are laid out with them.
    for (engine::SpriteRenderer* r :
         main->GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->size = {size, height};
}

void RedBrick::UpdateScale() {
    engine::SpriteRenderer* main = renderer.Get();
    engine::BoxCollider2D* b = box.Get();
    if (main && b) b->SetSize(main->DrawnSize());
}

void RedBrick::OnExplosion(engine::Vec2) {
    engine::GameObject& self = GetGameObject();
    // A brick already gone ignores further blasts and spawns no second debris.
    if (!self.ActiveSelf()) return;
    if (engine::GameObject* fx = debris.Get())
        if (engine::GameObject* bits = PoolManager::Instance()->Spawn(fx, GetTransform().Position())) {
            engine::Vec3 s = bits->GetTransform().LocalScale();
            // Width 5 gives scale 1 and width 10 gives 2. Assigning instead of multiplying keeps
            // reused debris from growing each time.
            s.x = size / 5;
            bits->GetTransform().SetLocalScale(s);
        }
    self.SetActive(false);
}
