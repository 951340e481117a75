#pragma once
// What the screen shows of the world: one mapping between screen pixels (top-left origin, y down)
// and world units (y up), shared by drawing, the camera and the pointer.
#include "engine/math.h"

namespace engine {

struct View {
    Vec2 center;                  // the world point at the middle of the screen
    float halfHeight = 10;        // half the visible height, in world units
    Vec2 screenPixels{540, 960};  // the screen's size

    // Screen pixels per world unit, the same across and down (square pixels).
    float PixelsPerUnit() const;
    Vec2 ScreenToWorld(Vec2 pixels) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // The visible part of the world: lower-left corner and size.
    Rect WorldRect() const;
};

}  // namespace engine
