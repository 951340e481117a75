#include "objects/impact_spark.h"

#include <cmath>

#include "engine/platform.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "objects/palette.h"

void ImpactSpark::Fields(engine::Archive& a) {
    a.Field("duration", duration);
    a.Field("radius", radius);
    a.Field("rays", rays);
}

void ImpactSpark::Update() {
    age += engine::GameTime().unscaledDeltaTime;
}

void ImpactSpark::Draw(engine::Renderer& r) {
    if (duration <= 0 || age >= duration || rays <= 0) return;
    const float t = age / duration;
    const float fade = 1 - t;
    const engine::Vec2 centre = GetTransform().Position().XY();
    // Rays fly outward and shorten as they go; a bright core fades under them.
    r.FillCircle(centre, radius * 0.35f * fade, Palette::WithAlpha(Palette::Sparkle, fade));
    for (int i = 0; i < rays; ++i) {
        const float a = (360.0f / rays * i + 22.5f) * engine::kDeg2Rad;
        const engine::Vec2 dir{std::cos(a), std::sin(a)};
        const float inner = radius * (0.2f + 0.8f * t);
        const float outer = inner + radius * 0.5f * fade;
        r.Line(centre + dir * inner, centre + dir * outer, 0.05f, Palette::WithAlpha(Palette::Gold, fade));
    }
}
