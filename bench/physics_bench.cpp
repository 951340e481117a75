// What the physics layer costs over Box2D itself: one scene stepped through our components and the
// frame loop, and the same scene built straight on Box2D.
//
// The scene: a walled container with 10 kinematic pins across it and 300 loose bodies (boxes and
// circles, half each) dropped on them; 10 s of game time at the fixed 0.02 s step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"

namespace {

constexpr int kLoose = 300;
constexpr int kPins = 10;
constexpr float kStep = 0.02f;
constexpr int kSteps = 500;  // 10 s

struct Block {
    float x, y, w, h, angle;  // angle in degrees
};

// Floor, two walls, and pins that slant alternately from each side.
std::vector<Block> Walls() {
    return {{0, -0.5f, 14, 1, 0}, {-6.5f, 15, 1, 30, 0}, {6.5f, 15, 1, 30, 0}};
}
std::vector<Block> Pins() {
    std::vector<Block> pins;
    for (int i = 0; i < kPins; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        pins.push_back({side * 2.8f, 2.0f + i * 1.1f, 6, 0.25f, side * 12.0f});
    }
    return pins;
}
struct Loose {
    float x, y;
    bool circle;
};
std::vector<Loose> LooseBodies() {
    std::vector<Loose> out;
    for (int i = 0; i < kLoose; ++i) {
        int col = i % 15, row = i / 15;
        out.push_back({-5.25f + col * 0.75f + (row % 2) * 0.2f, 14.0f + row * 0.75f, (i + row) % 2 == 0});
    }
    return out;
}

// ---- through our layer ----------------------------------------------------------------------

struct LayerScene {
    engine::ManualClock clock;
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<engine::Rigidbody2D*> bodies;

    LayerScene() {
        engine::RuntimeOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        runtime = std::make_unique<engine::Runtime>(o);
        auto place = [&](const char* name, float x, float y, float angle) {
            engine::GameObject* g = runtime->CreateObject(name);
            g->GetTransform().SetPosition({x, y, 0});
            g->GetTransform().SetEulerAngles({0, 0, angle});
            return g;
        };
        for (const Block& b : Walls())
            place("Wall", b.x, b.y, b.angle)->AddComponent<engine::BoxCollider2D>()->SetSize({b.w, b.h});
        for (const Block& b : Pins()) {
            engine::GameObject* g = place("Pin", b.x, b.y, b.angle);
            g->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
            g->AddComponent<engine::BoxCollider2D>()->SetSize({b.w, b.h});
        }
        for (const Loose& l : LooseBodies()) {
            engine::GameObject* g = place(l.circle ? "Ball" : "Crate", l.x, l.y, 0);
            auto* rb = g->AddComponent<engine::Rigidbody2D>();
            rb->SetUseAutoMass(true);  // density-based, as the raw scene
            if (l.circle)
                g->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
            else
                g->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
            bodies.push_back(rb);
        }
    }
};

void BM_PhysicsThroughOurLayer(benchmark::State& state) {
    double totalMs = 0;
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<LayerScene>();
        scene->runtime->Frame(0);  // starts the components without stepping
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) scene->runtime->Frame(kStep);
        auto t1 = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.PauseTiming();
        awake = 0;
        for (auto* rb : scene->bodies) awake += rb->IsAwake();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = benchmark::Counter(totalMs / kSteps, benchmark::Counter::kAvgIterations);
    state.counters["awake_at_end"] = awake;
}
BENCHMARK(BM_PhysicsThroughOurLayer)->Unit(benchmark::kMillisecond)->MinTime(3);

// ---- straight on Box2D ----------------------------------------------------------------------

struct RawScene {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> bodies;

    RawScene() {
        auto box = [&](b2BodyType type, const Block& b) {
            b2BodyDef def;
            def.type = type;
            def.position.Set(b.x, b.y);
            def.angle = b.angle * 3.14159265f / 180;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(b.w / 2, b.h / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            return body;
        };
        for (const Block& b : Walls()) box(b2_staticBody, b);
        for (const Block& b : Pins()) box(b2_kinematicBody, b);
        for (const Loose& l : LooseBodies()) {
            if (!l.circle) {
                bodies.push_back(box(b2_dynamicBody, {l.x, l.y, 0.5f, 0.5f, 0}));
                continue;
            }
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(l.x, l.y);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = 0.25f;
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            bodies.push_back(body);
        }
        for (b2Body* b : bodies) b->SetAngularDamping(0.05f);
    }
};

void BM_PhysicsRawBox2D(benchmark::State& state) {
    double totalMs = 0;
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<RawScene>();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) scene->world.Step(kStep, 8, 3);
        auto t1 = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.PauseTiming();
        awake = 0;
        for (b2Body* b : scene->bodies) awake += b->IsAwake();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = benchmark::Counter(totalMs / kSteps, benchmark::Counter::kAvgIterations);
    state.counters["awake_at_end"] = awake;
}
BENCHMARK(BM_PhysicsRawBox2D)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
