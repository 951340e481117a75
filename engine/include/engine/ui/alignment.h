#pragma once
// Where a thing sits inside a larger box: shared by texts and layout groups.
#include "engine/math.h"

namespace engine::ui {

enum class Alignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The share of the spare room that goes before the thing: x 0 (left) … 1 (right), y 0 (bottom)
// … 1 (top).
constexpr Vec2 AlignmentFactors(Alignment a) {
    const int i = static_cast<int>(a);
    const float column = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
    return {column / 2, 1 - row / 2};
}

constexpr bool ValidAlignment(int value) {
    return value >= 0 && value <= 8;
}

}  // namespace engine::ui
