/*
 * Works out the halo's opacity and size afresh from game time on each LateUpdate. Flare only
 * stamps flaredAt, so a flare ends by itself once flareTime has passed and a second call simply
 * restarts it.
 */
#include "objects/link_glow.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"

void LinkGlow::Fields(engine::Archive& a) {
    a.Field("period", period);
    a.Field("low", low);
    a.Field("high", high);
    a.Field("flareTime", flareTime);
    a.Field("flareScale", flareScale);
}

engine::SpriteRenderer* LinkGlow::Picture() const {
    return GetComponent<engine::SpriteRenderer>();
}

void LinkGlow::Start() {
    // Flares scale from this stored size, not the current one, so growth cannot pile up frame by
    // frame. While it is zero, LateUpdate sets only the colour.
    if (engine::SpriteRenderer* sr = Picture()) restSize = sr->DrawnSize();
    LateUpdate();
}

void LinkGlow::SetTint(engine::Color c) {
    tint = c;
}

void LinkGlow::Flare() {
    flaredAt = GetGameObject().GetRuntime().GetTime().time;
}

bool LinkGlow::Flaring() const {
    const double since = GetGameObject().GetRuntime().GetTime().time - flaredAt;
    return since >= 0 && since < flareTime;
}

float LinkGlow::OpacityAt(double t) const {
    const double since = t - flaredAt;
    if (since >= 0 && since < flareTime) return 1;
    const double phase = period > 0 ? std::fmod(t / period, 1.0) : 0;
    // With the defaults a pulse starts at 0.5, reaches 0.9 halfway through the period and returns
    // to 0.5.
    return low + (high - low) * float(0.5 - 0.5 * std::cos(2 * engine::kPi * phase));
}

float LinkGlow::ScaleAt(double t) const {
    const double since = t - flaredAt;
    if (!(since >= 0 && since < flareTime) || flareTime <= 0) return 1;
    // Halfway through a default flare the factor is 1 + 0.6 * 0.5 = 1.3; when the flare ends it
    // drops straight back to 1.
    return 1 + (flareScale - 1) * float(since / flareTime);
}

void LinkGlow::LateUpdate() {
    engine::SpriteRenderer* sr = Picture();
    if (!sr) return;
    const double t = GetGameObject().GetRuntime().GetTime().time;
    sr->color = {tint.r, tint.g, tint.b, tint.a * OpacityAt(t)};
    if (restSize.x > 0 && restSize.y > 0) sr->size = restSize * ScaleAt(t);
}
