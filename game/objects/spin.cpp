/*
 * Keeps the starting rotation and applies a growing angle on top of it each frame.
 */
#include "objects/spin.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/transform.h"

void Spin::Start() {
    rest = GetTransform().LocalRotation();
}

void Spin::Update() {
    const float dt = GetGameObject().GetRuntime().GetTime().deltaTime;
    if (dt <= 0 || speed == 0) return;
    // The angle wraps: 350 plus 45 is stored as 35.
    angle = std::fmod(angle + speed * dt, 360.0f);
    GetTransform().SetLocalRotation(rest * engine::Quat::Euler(0, 0, angle));
}
