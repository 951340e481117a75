#pragma once
// The one rule every camera of the game is sized by: the same width of the level on every
// screen. A window wider than a portrait phone (a desktop) frames the level in the portrait
// column the screens are drawn in, so the level keeps its full height there too.
#include "engine/math.h"

namespace CameraFit {

constexpr float kColumnWidthPerHeight = 9.0f / 16.0f;

// The orthographic size (half the visible height) that shows 2 × horizonSize units across.
inline float OrthographicSize(engine::Vec2 screen, float horizonSize) {
    if (!(screen.x > 0) || !(screen.y > 0)) return horizonSize / kColumnWidthPerHeight;
    const float shownWidth =
        screen.x < screen.y * kColumnWidthPerHeight ? screen.x : screen.y * kColumnWidthPerHeight;
    return screen.y / shownWidth * horizonSize;
}

}  // namespace CameraFit
