#pragma once
// An orthographic camera: what part of the world the window shows.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/view.h"

namespace engine {

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    void Fields(Archive& a) override {
        a.Field("orthographicSize", orthographicSize);
        a.Field("backgroundColor", backgroundColor);
    }
    static constexpr float kDefaultOrthographicSize = 10;
    static constexpr Color kDefaultBackgroundColor = Color::Rgb(24, 32, 56);
    float orthographicSize = kDefaultOrthographicSize;  // half the visible height, in world units
    Color backgroundColor = kDefaultBackgroundColor;

    // The camera tagged "MainCamera", else the first active camera; nullptr when there is none.
    static Camera* Main();
    static Camera* Main(Runtime& runtime);
    // What the main camera shows on the runtime's screen; with no camera, the world around the
    // origin as a default camera would show it.
    static View MainView(Runtime& runtime);

    // What this camera shows on its runtime's screen.
    View GetView() const;
    Vec2 ScreenToWorldPoint(Vec2 pixels) const { return GetView().ScreenToWorld(pixels); }
    Vec2 WorldToScreenPoint(Vec2 world) const { return GetView().WorldToScreen(world); }
};

}  // namespace engine
