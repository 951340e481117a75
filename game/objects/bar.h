#pragma once
// One straight bar segment of a pin or a sliding bar: the solid box that holds things up, the
// thin blocker box other pins test their path against, and optionally a taller box for gas.
#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/game_object.h"
#include "engine/object.h"

class Bar : public engine::Component, public engine::Drawable {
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
    engine::Vec2 PictureSize() const { return pictureSize; }
    float SizeBefore() const { return sizeBefore; }

    void Draw(engine::Renderer& r) override;
    int SortingOrder() const override { return 2; }

private:
    // Between 60 and 120 or 240 and 300 degrees: the segment stands upright.
    bool IsUpright() const;

    engine::Ref<engine::GameObject> sprRenderer;
    engine::Ref<engine::BoxCollider2D> boxCollision;
    engine::Ref<engine::BoxCollider2D> barBlockGas;
    engine::Ref<engine::BoxCollider2D> forCollision;
    float sizeBefore = 0;
    // The picture's tiled size: thickness across, length along its up axis (it is drawn upright
    // and turned into place by its own rotation).
    engine::Vec2 pictureSize{1, 1};
};
