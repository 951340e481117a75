#pragma once
// The drawn look of a level's fixed scenery (walls, floors, ledges, the backdrop): a filled box
// or disc at the object's transform, with a darker rim and, for stone, courses of bricks.
// Physical shape is the collider's business; this only paints.
#include "engine/component.h"
#include "engine/drawable.h"
#include "engine/math.h"

class LevelShape : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(LevelShape)
public:
    enum class Shape { Box = 0, Circle = 1 };
    enum class Pattern { Plain = 0, Bricks = 1, Planks = 2 };

    void Fields(engine::Archive& a) override;
    int SortingOrder() const override { return order; }
    void Draw(engine::Renderer& r) override;

    Shape shape = Shape::Box;
    engine::Vec2 size{1, 1};  // box size, or the disc's diameter in x
    engine::Vec2 offset;      // from the object's origin, in its own axes
    engine::Color color = engine::Color::Rgb(112, 114, 122);
    Pattern pattern = Pattern::Plain;
    float rim = 0.08f;  // world units; 0 draws none
    int order = 0;
};
