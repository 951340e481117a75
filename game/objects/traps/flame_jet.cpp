/*
 * Shows a flame as stretched sprites whose strength rises towards 1 while playing and falls
 * towards 0 when stopped. Play and Stop only set the direction; Update moves the strength, and
 * Pose turns it and the current reach into scale and alpha.
 */
#include "objects/traps/flame_jet.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/runtime.h"

void FlameJet::Fields(engine::Archive& a) {
    a.Field("startSpeedMin", startSpeedMin);
    a.Field("startSpeedMax", startSpeedMax);
    a.Field("lifetime", lifetime);
    a.Field("length", length);
    a.Field("flicker", flicker);
    a.Field("phase", phase);
    a.Field("playOnAwake", playOnAwake);
}

void FlameJet::Awake() {
    for (engine::SpriteRenderer* r : GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        pictures.emplace_back(r);
        // Kept at the same index as its picture and read before Pose overwrites it, so fading
        // scales the original alpha.
        alphas.push_back(r->color.a);
    }
    playing = playOnAwake;
    strength = playing ? 1.0f : 0.0f;
    Pose();
}

void FlameJet::Play() {
    playing = true;
}

void FlameJet::Stop() {
    playing = false;
}

void FlameJet::SetStartSpeed(float min, float max) {
    startSpeedMin = min;
    startSpeedMax = max;
}

void FlameJet::Update() {
    const float dt = GetGameObject().GetRuntime().GetTime().deltaTime;
    const float step = FadeSeconds > 0 ? dt / FadeSeconds : 1.0f;
    // A frame of 0.03 seconds moves strength by 0.2. Reversing midway carries on from the present
    // value, without a jump.
    strength = std::clamp(strength + (playing ? step : -step), 0.0f, 1.0f);
    Pose();
}

void FlameJet::Pose() {
    const double t = GetGameObject().GetRuntime().GetTime().time;
    // The weights add up to 1, so wobble stays within -1 and 1; a flicker of 0.08 varies the
    // height between 0.92 and 1.08.
    const float wobble =
        static_cast<float>(std::sin(t * 19.0 + phase) * 0.6 + std::sin(t * 31.0 + phase * 2) * 0.4);
    // A flame flaring up also grows out from the mouth.
    const float reach = length > 0 ? Reach() / length * (0.35f + 0.65f * strength) : 0;
    // A reach equal to length gives scale 1 at full strength. The floor keeps the width above
    // zero.
    GetTransform().SetLocalScale({std::max(reach, 0.001f), 1 + flicker * wobble, 1});
    for (size_t i = 0; i < pictures.size(); ++i)
        if (engine::SpriteRenderer* r = pictures[i].Get()) r->color.a = alphas[i] * strength;
}
