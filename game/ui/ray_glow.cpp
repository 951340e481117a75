/*
 * Moves the opacity of the graphic on its own object along a cosine, beginning at the bright end
 * whenever it is enabled.
 */
#include "ui/ray_glow.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/graphic.h"

void RayGlow::Fields(engine::Archive& a) {
    a.Field("minAlpha", minAlpha);
    a.Field("maxAlpha", maxAlpha);
    a.Field("period", period);
}

void RayGlow::Update() {
    auto* graphic = GetComponent<engine::ui::Graphic>();
    // Written as a negation so that a NaN period is turned away along with zero, which would be a
    // divisor below.
    if (!graphic || !(period > 0)) return;
    elapsed = std::fmod(elapsed + GetGameObject().GetRuntime().GetTime().unscaledDeltaTime, period);
    // With the default values, opacity is 0.95 at the start, 0.6 after one second and 0.95 again
    // after two.
    const float wave = 0.5f + 0.5f * std::cos(elapsed / period * 2 * engine::kPi);
    graphic->SetAlpha(minAlpha + (maxAlpha - minAlpha) * wave);
}
