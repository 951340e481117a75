#pragma once
// A plain wall placed as a level object. What runs into it is told it touched something.
#include "engine/collider2d.h"
#include "engine/math.h"
#include "engine/sprite_renderer.h"
#include "objects/object_in_game.h"

class Wall : public ObjectInGame {
    ENGINE_COMPONENT(Wall)
public:
    // Boxes at least this big each way show the mortar of built stone inside their rim.
    static constexpr float MortarFrom = 0.8f;

    void Fields(engine::Archive& a) override;

    // Level-building tools. UpdateScale: the box takes the picture's size. UpdateSize: the wall
    // is laid from one point to the other, its picture as long as the gap.
    void UpdateScale();
    void UpdateSize(engine::Vec2 from, engine::Vec2 to);

protected:
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void FitPictures();

    engine::Ref<engine::SpriteRenderer> renderer;
    // The tiled mortar laid inside the rim of a large wall.
    engine::Ref<engine::SpriteRenderer> mortar;
    engine::Ref<engine::BoxCollider2D> box;
    engine::Vec2 scale{1, 1};
};
