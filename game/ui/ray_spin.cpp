/*
 * Adds up the turn for the real time passed and writes it as a rotation about z, wrapped at 360 so
 * the float stays precise.
 */
#include "ui/ray_spin.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/runtime.h"

void RaySpin::Update() {
    engine::GameObject& self = GetGameObject();
    angle = std::fmod(angle + degreesPerSecond * self.GetRuntime().GetTime().unscaledDeltaTime, 360.0f);
    self.GetTransform().SetLocalRotation(engine::Quat::Euler(0, 0, angle));
}
