// The view mapping shared by every backend: screen pixels (top-left origin, y down) against
// world units (y up), with the view centre at the middle of the screen.
#include "engine/platform.h"

namespace engine {

namespace {
float PixelsPerUnit(Vec2 screen, float halfHeight) {
    return halfHeight > 1e-6f ? screen.y / (2 * halfHeight) : 1.0f;
}
}  // namespace

Vec2 Renderer::ScreenToWorld(Vec2 pixels) const {
    Vec2 screen = ScreenSize();
    float scale = PixelsPerUnit(screen, viewHalfHeight);
    return {viewCenter.x + (pixels.x - screen.x / 2) / scale,
            viewCenter.y - (pixels.y - screen.y / 2) / scale};
}

Vec2 Renderer::WorldToScreen(Vec2 world) const {
    Vec2 screen = ScreenSize();
    float scale = PixelsPerUnit(screen, viewHalfHeight);
    return {screen.x / 2 + (world.x - viewCenter.x) * scale, screen.y / 2 - (world.y - viewCenter.y) * scale};
}

}  // namespace engine
