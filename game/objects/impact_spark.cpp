/*
 * Derives the whole burst from one number, age: OnEnable zeroes it, Update adds unscaled time to
 * it, and Show turns it into size and opacity.
 */
#include "objects/impact_spark.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"

void ImpactSpark::Fields(engine::Archive& a) {
    a.Field("duration", duration);
    a.Field("radius", radius);
    a.Field("from", from);
    a.Field("to", to);
    a.Field("tint", tint);
    a.Field("tintShare", tintShare);
}

void ImpactSpark::OnEnable() {
    age = 0;
    Show();
}

void ImpactSpark::Update() {
    age += engine::GameTime().unscaledDeltaTime;
    Show();
}

void ImpactSpark::Show() {
    auto* sr = GetComponent<engine::SpriteRenderer>();
    if (!sr) return;
    // A duration of zero or less counts as finished, which avoids the division and leaves the
    // picture fully faded.
    const float t = duration > 0 ? std::clamp(age / duration, 0.0f, 1.0f) : 1;
    // With the default fields the diameter grows from 0.28 to 0.84.
    const float d = 2 * radius * (from + (to - from) * t);
    sr->size = {d, d};
    const engine::Color c = engine::Color::Lerp(engine::Color::White(), tint, tintShare);
    sr->color = {c.r, c.g, c.b, tint.a * (1 - t)};
}
