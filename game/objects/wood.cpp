/*
 * Burns a wooden block away and animates its flames, all in real time. Wood spawns a pooled flame
 * on each burn, but only the first burn schedules the block's end; the handle of that call also
 * serves as the burning flag that Update watches. WoodFlame works out its look from the time since
 * it was enabled, so a recycled copy starts afresh.
 */
#include "objects/wood.h"

#include <algorithm>
#include <cmath>

#include "core/pool_manager.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace {
// A flame's picture is drawn this wide at scale 1.
constexpr float kFlameWidth = 0.6f;
}  // namespace

void Wood::Fields(engine::Archive& a) {
    ObjectInGame::Fields(a);
    a.Field("_particle", particle);
    a.Field("spriteBurning", spriteBurning);
    a.Field("spriteCharred", spriteCharred);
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
                // Captures only the flame's reference and nothing of the wood, so it can run after
                // the block is gone.
                if (engine::GameObject* g = flame.Get()) PoolManager::Instance()->Recycle(g);
            },
            engine::TimeKind::Real);
    }
    // A second burn has added its flame by now, but must not push back the end already scheduled.
    if (tweenDestroy) return;
    litAt = engine::GameTime().unscaledTime;
    if (auto* picture = GetComponent<engine::SpriteRenderer>()) picture->sprite = spriteBurning;
    tweenDestroy = scheduler.Delay(
        BurnSeconds, [this] { GetGameObject().GetRuntime().Destroy(&GetGameObject()); },
        engine::TimeKind::Real, this);
}

void Wood::Update() {
    if (!Burning()) return;
    // Real time, like the burning itself: a paused game still sees its wood char.
    const double since = engine::GameTime().unscaledTime - litAt;
    // With the constants as set, the wood glows for 0.5 * 0.6 = 0.3 seconds and shows charred for
    // the remaining 0.2.
    if (since < BurnSeconds * GlowShare) return;
    if (auto* picture = GetComponent<engine::SpriteRenderer>()) picture->sprite = spriteCharred;
}

void WoodFlame::Fields(engine::Archive& a) {
    a.Field("size", size);
    a.Field("seconds", seconds);
}

void WoodFlame::OnEnable() {
    startedAt = engine::GameTime().unscaledTime;
    // Resting scales are taken only once. On a later enable the children still carry the scales of
    // the last burn, and reading those would distort the flame further each time.
    if (tongues.empty())
        for (engine::Transform* child : GetTransform().Children())
            tongues.push_back({&child->Owner(), child->LocalScale()});
    // Sets the opening look at once, in place of the faded one left by the last use.
    LateUpdate();
}

float WoodFlame::Progress() const {
    if (seconds <= 0) return 1;
    return std::clamp(float(engine::GameTime().unscaledTime - startedAt) / seconds, 0.0f, 1.0f);
}

void WoodFlame::LateUpdate() {
    const float k = Progress();
    const float t = float(engine::GameTime().unscaledTime - startedAt);
    const float grow = size / kFlameWidth;
    for (size_t i = 0; i < tongues.size(); ++i) {
        engine::GameObject* g = tongues[i].object.Get();
        if (!g) continue;
        // Each tongue flickers at its own beat and leans a little, rising as the fire takes hold
        // and thinning as it dies.
        const float beat = 2.3f * float(i) + 1;
        const float flicker = 1 + 0.12f * std::sin(t * 23 + beat);
        // The factor starts at 0.7, peaks at 1.2 near k = 0.36 and is back at 0.7 from about k =
        // 0.71, where the min holds the sine at its end.
        const float height =
            grow * (0.7f + 0.5f * std::sin(engine::kPi * std::min(1.0f, k * 1.4f))) * flicker;
        const float width = grow * (1 - 0.5f * k);
        const engine::Vec3 rest = tongues[i].scale;
        g->GetTransform().SetLocalScale({rest.x * width, rest.y * height, rest.z});
        g->GetTransform().SetLocalEulerAngles({0, 0, 8 * std::sin(t * 9 + beat)});
        // Fades slowly at first: halfway through, the opacity is still 0.75.
        if (auto* sr = g->GetComponent<engine::SpriteRenderer>()) sr->color.a = k >= 1 ? 0 : 1 - k * k;
    }
}
