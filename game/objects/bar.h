#pragma once
// One straight bar segment of a pin or a sliding bar: the solid box that holds things up, the
// thin blocker box other pins test their path against, optionally a taller box for gas, and the
// picture of the plank (a sliced sprite that starts where the solid box does).
#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

class Bar : public engine::Component {
    ENGINE_COMPONENT(Bar)
public:
    void Fields(engine::Archive& a) override;

    // Lays the boxes out for a segment of length size.x and thickness size.y.
    void UpdateSize(engine::Vec2 size, bool isThick);
    // A moving slider thickens its upright segments so bodies in its way are not skipped over.
    void IncreaseSize();
    void DecreaseSize();
    void DeactiveBlock();

    engine::BoxCollider2D* BoxCollision() const { return boxCollision.Get(); }
    engine::BoxCollider2D* ForCollision() const { return forCollision.Get(); }
    engine::BoxCollider2D* BarBlockGas() const { return barBlockGas.Get(); }
    engine::GameObject* Picture() const { return sprRenderer.Get(); }
    float SizeBefore() const { return sizeBefore; }

private:
    // Between 60 and 120 or 240 and 300 degrees: the segment stands upright.
    bool IsUpright() const;

    engine::Ref<engine::GameObject> sprRenderer;
    engine::Ref<engine::BoxCollider2D> boxCollision;
    engine::Ref<engine::BoxCollider2D> barBlockGas;
    engine::Ref<engine::BoxCollider2D> forCollision;
    float sizeBefore = 0;
};
