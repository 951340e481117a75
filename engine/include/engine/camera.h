#pragma once
// An orthographic camera: what part of the world the window shows.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    void Fields(Archive& a) override {
        a.Field("orthographicSize", orthographicSize);
        a.Field("backgroundColor", backgroundColor);
    }
    float orthographicSize = 10;  // half the visible height, in world units
    Color backgroundColor = Color::Rgb(24, 32, 56);

    // The camera tagged "MainCamera", else the first active camera; nullptr when there is none.
    static Camera* Main();
    Vec2 ScreenToWorldPoint(Vec2 pixels) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
};

// Anything a camera draws sorts by this order (lower first), then by creation.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual int SortingOrder() const { return 0; }
};

}  // namespace engine
