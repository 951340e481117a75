/*
 * Makes an object swell and fade by setting its scale and opacity from the game clock. Nothing
 * adds up from frame to frame: each value is worked out from the time, the phase and the resting
 * look that Start saved.
 */
#include "objects/twinkle.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"

void Twinkle::Fields(engine::Archive& a) {
    a.Field("period", period);
    a.Field("smallest", smallest);
    a.Field("largest", largest);
    a.Field("phase", phase);
}

void Twinkle::Start() {
    // The resting look must be read before the LateUpdate call below overwrites it.
    restScale = GetTransform().LocalScale();
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) restOpacity = sr->color.a;
    if (phase < 0) {
        // From where it stands rather than from the run's generator: a glint is no reason to
        // change what every later draw of the run gives.
        const engine::Vec3 p = GetTransform().Position();
        // At (2, 1) the sum is 0.74 + 0.61 = 1.35, giving phase 0.35. fmod keeps the sign, so fabs
        // brings negative places into range.
        phase = float(std::fabs(std::fmod(p.x * 0.37 + p.y * 0.61, 1.0)));
    }
    LateUpdate();
}

float Twinkle::ScaleAt(double t) const {
    const float k = std::sin(engine::kPi * float(std::fmod(t / period + phase, 1.0)));
    return smallest + (largest - smallest) * k;
}

float Twinkle::OpacityAt(double t) const {
    return std::sin(engine::kPi * float(std::fmod(t / period + phase, 1.0)));
}

void Twinkle::LateUpdate() {
    if (period <= 0) return;
    const double t = GetGameObject().GetRuntime().GetTime().time;
    GetTransform().SetLocalScale(restScale * ScaleAt(t));
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) sr->color.a = restOpacity * OpacityAt(t);
}
