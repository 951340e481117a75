#include "engine/view.h"

namespace engine {

float View::PixelsPerUnit() const {
    // A degenerate camera or a window minimised to nothing still maps to finite numbers.
    if (screenPixels.y <= 0 || halfHeight <= 1e-6f) return 1;
    return screenPixels.y / (2 * halfHeight);
}

Vec2 View::ScreenToWorld(Vec2 pixels) const {
    float k = PixelsPerUnit();
    return {center.x + (pixels.x - screenPixels.x / 2) / k, center.y - (pixels.y - screenPixels.y / 2) / k};
}

Vec2 View::WorldToScreen(Vec2 world) const {
    float k = PixelsPerUnit();
    return {screenPixels.x / 2 + (world.x - center.x) * k, screenPixels.y / 2 - (world.y - center.y) * k};
}

Rect View::WorldRect() const {
    float k = PixelsPerUnit();
    Vec2 size = screenPixels / k;
    return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

}  // namespace engine
