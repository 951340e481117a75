// A scene from a template, stepped at the fixed step with delayed calls, tweens and pooled
// objects, plays out the same way on every run.
#include <gtest/gtest.h>

#include <cstring>

#include "core/pool_manager.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/templates.h"
#include "engine/tween.h"
#include "test_runtime.h"

namespace {

class Fountain : public engine::Component {
    ENGINE_COMPONENT(Fountain)
public:
    float interval = 0.1f;
    float life = 0.5f;
    engine::Ref<engine::GameObject> drop, nozzle;
    int spawned = 0;
    void Fields(engine::Archive& a) override {
        a.Field("interval", interval);
        a.Field("life", life);
        a.Field("drop", drop);
        a.Field("nozzle", nozzle);
    }

protected:
    void Start() override {
        PoolManager::Instance()->CreatePool(drop.Get(), 3);
        auto& rt = GetGameObject().GetRuntime();
        rt.GetScheduler().Repeat(
            interval, [this] { Emit(); }, engine::TimeKind::Game, this);
    }

private:
    void Emit() {
        auto& rt = GetGameObject().GetRuntime();
        engine::GameObject* d = PoolManager::Instance()->Spawn(drop.Get(), nozzle->GetTransform().Position());
        ++spawned;
        float x = rt.Rng().Range(-3.0f, 3.0f);
        rt.GetTweens().Move(*d, engine::Vec3(x, -2, 0), life).SetEase(engine::Ease::OutBounce);
        engine::Ref<engine::GameObject> ref(d);
        rt.GetScheduler().Delay(life, [ref] {
            if (ref) PoolManager::Instance()->Recycle(ref.Get());
        });
    }
};

struct Outcome {
    uint64_t hash = 1469598103934665603ull;
    int spawned = 0, pooled = 0, live = 0;
};

void Mix(uint64_t& h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
}

Outcome Play(uint64_t seed) {
    testing_support::TestRun run(PINFALL_FIXTURES_DIR, seed);
    run->Registry().Register<Fountain>();
    engine::GameObject* f = run->InstantiateTemplate("Prefabs/Fountain/Fountain");
    EXPECT_NE(f, nullptr);
    Outcome out;
    // Sample the state every second, not just at the end, so a divergence anywhere shows.
    for (int s = 0; s < 5; ++s) {
        run.Step(1.0f);
        for (engine::GameObject* g : run->FindGameObjectsWithTag("Water")) {
            engine::Vec3 p = g->GetTransform().Position();
            Mix(out.hash, p.x);
            Mix(out.hash, p.y);
        }
    }
    out.spawned = f->GetComponent<Fountain>()->spawned;
    engine::GameObject* drop = run->Templates().Load("Prefabs/Fountain/Drop");
    out.pooled = PoolManager::Instance()->CountPooled(drop);
    out.live = PoolManager::Instance()->CountSpawned(drop);
    return out;
}

TEST(Determinism, TheSameSeedPlaysTheSameSceneEveryRun) {
    Outcome a = Play(7), b = Play(7), c = Play(8);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.spawned, b.spawned);
    EXPECT_NE(a.hash, c.hash);  // the seed does drive the scene
    // 5 s at one drop per 0.1 s, each living 0.55 s: the pool settles at about six copies in use.
    EXPECT_EQ(a.spawned, 50);
    EXPECT_GE(a.live, 5);
    EXPECT_LE(a.live, 6);
    EXPECT_LE(a.pooled + a.live, 8) << "copies are reused, not made afresh";
}

}  // namespace
