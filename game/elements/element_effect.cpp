/*
 * Draws a burst or an endless drift of puffs straight from the clock, with no state kept per puff.
 * Play stores the start time and, for a looping effect, a random phase; Draw then works out each
 * puff's age, place, size and fade from those and its index. Because the scatter is a hash of the
 * index, a puff keeps its path from frame to frame. Play has to run before the first Draw for the
 * ages to mean anything, and OnEnable sees to that.
 */
#include "elements/element_effect.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/sprite_store.h"

namespace {
// The same little scatter for puff k of every burst, so a replay looks the same.
float Hash01(int k, int salt) {
    uint32_t h = uint32_t(k) * 2654435761u ^ uint32_t(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The low 16 bits give a value from 0 to 1, both ends included.
    return float(h & 0xFFFF) / 65535.0f;
}
}  // namespace

void ElementEffect::Fields(engine::Archive& a) {
    a.Field("sprite", sprite);
    a.Field("color", color);
    a.Field("count", count);
    a.Field("duration", duration);
    a.Field("stagger", stagger);
    a.Field("spread", spread);
    a.Field("drift", drift);
    a.Field("startSize", startSize);
    a.Field("endSize", endSize);
    a.Field("loop", loop);
    a.Field("period", period);
    a.Field("onlyAtSurface", onlyAtSurface);
    a.Field("sortingOrder", sortingOrder);
}

void ElementEffect::Play() {
    engine::Runtime& rt = GetGameObject().GetRuntime();
    startedAt = rt.GetTime().time;
    // The lower bound keeps the random range from being empty when period is zero or less.
    phase = loop ? rt.Rng().Range(0.0f, std::max(period, 0.01f)) : 0;
}

bool ElementEffect::Playing() const {
    if (loop) return true;
    const double age = GetGameObject().GetRuntime().GetTime().time - startedAt;
    // The last puff starts after count - 1 staggers and lives for duration: with the defaults 1 +
    // 0.1 * 4 = 1.4 seconds.
    return age < duration + stagger * std::max(count - 1, 0);
}

void ElementEffect::Draw(engine::Renderer& r) {
    // Both values are divided by below.
    if (duration <= 0 || count <= 0) return;
    engine::Runtime& rt = GetGameObject().GetRuntime();
    if (onlyAtSurface)
        if (auto* body = GetGameObject().GetComponentInParent<engine::ParticleBody2D>();
            body && !body->Exposed())
            return;
    const float age = float(rt.GetTime().time - startedAt);
    const engine::Vec3 scale3 = GetTransform().LossyScale();
    // The absolute values keep sizes positive under a mirrored parent.
    const float scale = std::max(std::fabs(scale3.x), std::fabs(scale3.y));
    const engine::Vec2 origin = GetTransform().Position().XY();
    const engine::Sprite* picture = sprite.empty() ? nullptr : rt.Sprites().Get(sprite);
    for (int k = 0; k < count; ++k) {
        float t;
        int salt = k;
        if (loop) {
            // One puff every `period`, each a new scatter.
            const float cycle = std::max(period, duration);
            const float local = age + phase + k * cycle / float(count);
            const int round = int(std::floor(local / cycle));
            // With count 5, duration 1, period 4 and phase 0, at age 4.5 puff 0 is in round 1 with
            // t = 0.5 and salt 131. Puff 1 is 0.8 seconds ahead, so its t is 1.3 and it is
            // skipped.
            t = (local - round * cycle) / duration;
            salt = k + round * 131;
        } else {
            t = (age - k * stagger) / duration;
        }
        if (t < 0 || t >= 1) continue;
        const float angle = Hash01(salt, 1) * 2 * engine::kPi;
        // The square root spreads the starts evenly over the disc; without it they would crowd at
        // the centre.
        const float reach = spread * std::sqrt(Hash01(salt, 2));
        const engine::Vec2 from = origin + engine::Vec2{std::cos(angle), std::sin(angle)} * (reach * scale);
        const engine::Vec2 at = from + drift * (t * duration * scale) * (0.7f + 0.6f * Hash01(salt, 3));
        const float size = engine::Lerp(startSize, endSize, t) * scale;
        // Fades in over the first 15% of the life, then out in a straight line: t = 0.575 gives
        // 0.5.
        const float fade = t < 0.15f ? t / 0.15f : 1 - (t - 0.15f) / 0.85f;
        if (!picture) {
            r.FillCircle(at, size * 0.5f, {color.r, color.g, color.b, color.a * fade});
            continue;
        }
        const float h = size * 0.5f;
        const engine::Vec2 s = picture->Size();
        // Picture coordinates run downwards, so the lower corners take s.y.
        quads.assign(1, {{{at + engine::Vec2{-h, -h}, {0, s.y}},
                          {at + engine::Vec2{h, -h}, {s.x, s.y}},
                          {at + engine::Vec2{h, h}, {s.x, 0}},
                          {at + engine::Vec2{-h, h}, {0, 0}}}});
        // Sizes are rounded to a few steps, so a growing puff is not rasterised every frame.
        const float step = std::max(endSize, startSize) * scale / 4;
        // Rounded up, so the raster is not smaller than the puff: with steps of 0.0875 a size of
        // 0.2 becomes 0.2625.
        const float rasterSize = std::max(step, std::ceil(size / step) * step);
        r.DrawSprite({picture,
                      {rasterSize / s.x, rasterSize / s.y},
                      {color.r, color.g, color.b, color.a * fade},
                      quads});
    }
}
