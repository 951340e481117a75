#include "objects/wood.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/pool_manager.h"
#include "engine/collider2d.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "objects/palette.h"

void Wood::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("_particle", particle);
    a.Field("sortingOrder", sortingOrder);
}

void Wood::Start() {
    if (engine::GameObject* fx = particle.Get()) PoolManager::Instance()->CreatePool(fx, EffectPoolSize);
}

void Wood::OnBurn() {
    engine::GameObject* fx = particle.Get();
    if (!fx) return;
    engine::Scheduler& scheduler = GetGameObject().GetRuntime().GetScheduler();
    // Spawning switches the copy on, which plays it and everything below it.
    engine::Ref<engine::GameObject> flame = PoolManager::Instance()->Spawn(fx, GetTransform().Position());
    if (flame) {
        scheduler.Delay(
            BurnSeconds,
            [flame] {
                if (engine::GameObject* g = flame.Get()) PoolManager::Instance()->Recycle(g);
            },
            engine::TimeKind::Real);
    }
    if (tweenDestroy) return;
    tweenDestroy = scheduler.Delay(
        BurnSeconds, [this] { GetGameObject().GetRuntime().Destroy(&GetGameObject()); },
        engine::TimeKind::Real, this);
}

void Wood::Draw(engine::Renderer& r) {
    const Palette::WorldBox b = Palette::BoxOf(*this, {1, 1});
    const engine::Vec2 center = b.center, size = b.size, along = b.along, across = b.across;
    const float angle = b.angle;
    const bool alight = Burning();
    const engine::Color body = alight ? Palette::Charred : Palette::Wood;
    r.FillRect(center, size, angle, Palette::WoodDark);
    const float rim = std::min(0.08f, std::min(size.x, size.y) * 0.2f);
    r.FillRect(center, {size.x - 2 * rim, size.y - 2 * rim}, angle, body);
    // Grain: a few lines along the longer side.
    const bool wide = size.x >= size.y;
    const engine::Vec2 dir = wide ? along : across;
    const engine::Vec2 side = wide ? across : along;
    const float len = (wide ? size.x : size.y) * 0.5f - rim * 2;
    const float thick = (wide ? size.y : size.x) * 0.5f - rim;
    for (float k : {-0.45f, 0.1f, 0.55f}) {
        const engine::Vec2 c = center + side * (thick * k);
        r.Line(c - dir * len * (0.9f - 0.2f * k), c + dir * len * (0.7f + 0.2f * k), 0.03f,
               alight ? Palette::Shade(Palette::Charred, 0.6f) : Palette::WoodLight);
    }
}

void WoodFlame::Fields(engine::Archive& a) {
    a.Field("size", size);
    a.Field("seconds", seconds);
    a.Field("sortingOrder", sortingOrder);
}

void WoodFlame::OnEnable() {
    startedAt = engine::GameTime().unscaledTime;
}

void WoodFlame::Draw(engine::Renderer& r) {
    const float age = float(engine::GameTime().unscaledTime - startedAt);
    if (seconds <= 0 || age > seconds) return;
    const float k = age / seconds;
    const engine::Vec2 base = GetTransform().Position().XY();
    const float fade = 1 - k;
    // Three tongues of flame that rise and thin out as the effect runs down.
    const float offsets[3] = {-0.3f, 0.0f, 0.3f};
    const float heights[3] = {0.7f, 1.0f, 0.8f};
    for (int i = 0; i < 3; ++i) {
        const float h = size * heights[i] * (0.6f + 0.6f * k);
        const engine::Vec2 foot = base + engine::Vec2{offsets[i] * size, -size * 0.2f};
        const float w = size * 0.28f * fade + 0.02f;
        std::vector<engine::Vec2> tongue{foot + engine::Vec2{-w, 0}, foot + engine::Vec2{w, 0},
                                         foot + engine::Vec2{0, h}};
        r.FillPolygon(tongue, Palette::WithAlpha(Palette::Flame, fade));
        std::vector<engine::Vec2> core{foot + engine::Vec2{-w * 0.5f, 0}, foot + engine::Vec2{w * 0.5f, 0},
                                       foot + engine::Vec2{0, h * 0.6f}};
        r.FillPolygon(core, Palette::WithAlpha(Palette::FlameCore, fade));
    }
}
