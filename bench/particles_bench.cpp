// What a pool of liquid costs: water poured over a layer of magma in a level-sized box with a few
// bodies, on the particle solver, beside the same scene made of plain Box2D circles (through our
// physics layer, as the particles would be without their own solver, and on Box2D alone). Then
// what drawing the liquid costs on the software renderer.
//
// The scene: a 9.4 × 16 box (the shipped levels' walls), a tilted ledge and a kinematic pin, three
// rocks and a plank; magma (500 particles) along the floor, water (2,000 or 3,500) in a block
// above, falling onto the ledge, the bodies and the magma. 3 s of game time at the fixed 0.02 s
// step; the figure is the mean over the steps. Particles have a radius of 0.08, as in the game.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/particles_renderer.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "engine/view.h"

namespace {

constexpr float kRadius = 0.08f;
constexpr float kSpacing = 2 * kRadius;
constexpr float kStep = 0.02f;
constexpr int kSteps = 150;  // 3 s
constexpr int kMagma = 500;

struct Block {
    float x, y, w, h, angle;  // angle in degrees
};
std::vector<Block> Walls() {
    return {{0, -7.65f, 9.4f, 0.7f, 0},
            {-4.55f, 0, 0.3f, 16, 0},
            {4.55f, 0, 0.3f, 16, 0},
            {-2.6f, -2.5f, 3.6f, 0.3f, -12}};
}
Block Pin() {
    return {2.4f, -3.5f, 4.0f, 0.25f, 0};
}
struct Loose {
    float x, y;
    bool circle;
};
std::vector<Loose> Bodies() {
    return {{-3, -5, true}, {0.5f, -4.5f, true}, {3, -5.5f, true}, {1.5f, 1, false}};
}
struct Drop {
    float x, y;
    bool magma;
};
std::vector<Drop> Drops(int water) {
    std::vector<Drop> out;
    const int across = int(8.6f / kSpacing);
    for (int i = 0; i < kMagma; ++i)
        out.push_back(
            {-4.3f + kRadius + (i % across) * kSpacing, -7.3f + kRadius + (i / across) * kSpacing, true});
    const int cols = 38;
    for (int i = 0; i < water; ++i)
        out.push_back({-3.0f + (i % cols) * kSpacing + ((i / cols) % 2) * kRadius,
                       0.5f + (i / cols) * kSpacing * 0.9f, false});
    return out;
}

// ---- the particles on their own solver -------------------------------------------------------

struct OurScene {
    engine::ManualClock clock;
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<engine::ParticleBody2D*> particles;

    explicit OurScene(int water, engine::Backend* backend = nullptr) {
        engine::RuntimeOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        o.backend = backend;
        runtime = std::make_unique<engine::Runtime>(o);
        auto place = [&](const char* name, float x, float y, float angle) {
            engine::GameObject* g = runtime->CreateObject(name);
            g->GetTransform().SetPosition({x, y, 0});
            g->GetTransform().SetEulerAngles({0, 0, angle});
            return g;
        };
        for (const Block& b : Walls())
            place("Wall", b.x, b.y, b.angle)->AddComponent<engine::BoxCollider2D>()->SetSize({b.w, b.h});
        const Block pin = Pin();
        engine::GameObject* p = place("Pin", pin.x, pin.y, pin.angle);
        p->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        p->AddComponent<engine::BoxCollider2D>()->SetSize({pin.w, pin.h});
        for (const Loose& l : Bodies()) {
            engine::GameObject* g = place(l.circle ? "Rock" : "Plank", l.x, l.y, 0);
            g->AddComponent<engine::Rigidbody2D>()->SetMass(l.circle ? 3.0f : 1.5f);
            if (l.circle)
                g->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
            else
                g->AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 0.5f});
        }
        engine::GameObject* pool = runtime->CreateObject("Pool");
        for (const Drop& d : Drops(water)) {
            engine::GameObject* g = runtime->CreateObject(d.magma ? "Magma" : "Water", &pool->GetTransform());
            g->SetTag(d.magma ? "Magma" : "Water");
            g->GetTransform().SetPosition({d.x, d.y, 0});
            auto* body = g->AddComponent<engine::ParticleBody2D>();
            body->SetMass(0.025f);
            body->SetStyle(d.magma ? "Magma" : "Water");
            if (d.magma) {
                engine::ParticleMaterial m;
                m.viscosity = 0.6f;
                body->SetMaterial(m);
            }
            g->AddComponent<engine::ParticleCollider2D>()->SetRadius(kRadius);
            particles.push_back(body);
        }
    }
};

void Pour(benchmark::State& state, int water) {
    double frameMs = 0, solverMs = 0;
    int pairs = 0, contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<OurScene>(water);
        scene->runtime->Frame(0);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            scene->runtime->Frame(kStep);
            frameMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            const engine::ParticleStats& s = engine::ParticleWorld::Of(*scene->runtime).Stats();
            solverMs += s.milliseconds;
            pairs = s.neighbourPairs;
            contacts = s.shapeContacts;
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    const double steps = double(kSteps) * double(state.iterations());
    state.counters["ms_per_step"] = frameMs / steps;
    state.counters["solver_ms"] = solverMs / steps;
    state.counters["particles"] = water + kMagma;
    state.counters["pairs_at_end"] = pairs;
    state.counters["collider_contacts_at_end"] = contacts;
}

// The whole fixed step: the frame loop's calls, Box2D's bodies and the particles.
void BM_ParticlesPour2000(benchmark::State& state) {
    Pour(state, 2000);
}
BENCHMARK(BM_ParticlesPour2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParticlesPour4000(benchmark::State& state) {
    Pour(state, 3500);
}
BENCHMARK(BM_ParticlesPour4000)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the same scene of plain circles through our physics layer --------------------------------

void BM_ParticlesAsBox2DCirclesThroughOurLayer2000(benchmark::State& state) {
    double frameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::ManualClock clock;
        engine::RuntimeOptions o;
        o.clock = &clock;
        auto runtime = std::make_unique<engine::Runtime>(o);
        auto place = [&](const char* name, float x, float y, float angle) {
            engine::GameObject* g = runtime->CreateObject(name);
            g->GetTransform().SetPosition({x, y, 0});
            g->GetTransform().SetEulerAngles({0, 0, angle});
            return g;
        };
        for (const Block& b : Walls())
            place("Wall", b.x, b.y, b.angle)->AddComponent<engine::BoxCollider2D>()->SetSize({b.w, b.h});
        const Block pin = Pin();
        engine::GameObject* p = place("Pin", pin.x, pin.y, pin.angle);
        p->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        p->AddComponent<engine::BoxCollider2D>()->SetSize({pin.w, pin.h});
        for (const Loose& l : Bodies()) {
            engine::GameObject* g = place(l.circle ? "Rock" : "Plank", l.x, l.y, 0);
            g->AddComponent<engine::Rigidbody2D>()->SetMass(l.circle ? 3.0f : 1.5f);
            if (l.circle)
                g->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
            else
                g->AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 0.5f});
        }
        for (const Drop& d : Drops(2000)) {
            engine::GameObject* g = place(d.magma ? "Magma" : "Water", d.x, d.y, 0);
            g->AddComponent<engine::Rigidbody2D>()->SetMass(0.025f);
            g->AddComponent<engine::CircleCollider2D>()->SetRadius(kRadius);
        }
        runtime->Frame(0);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) runtime->Frame(kStep);
        frameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = frameMs / (double(kSteps) * double(state.iterations()));
}
BENCHMARK(BM_ParticlesAsBox2DCirclesThroughOurLayer2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- and on Box2D alone ---------------------------------------------------------------------

void BM_ParticlesAsRawBox2DCircles2000(benchmark::State& state) {
    double stepMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        auto box = [&](b2BodyType type, const Block& b) {
            b2BodyDef def;
            def.type = type;
            def.position.Set(b.x, b.y);
            def.angle = b.angle * 3.14159265f / 180;
            b2Body* body = world->CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(b.w / 2, b.h / 2);
            body->CreateFixture(&shape, 1.0f);
            return body;
        };
        auto circle = [&](float x, float y, float r, float mass) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(x, y);
            b2Body* body = world->CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = r;
            body->CreateFixture(&shape, mass / (3.14159265f * r * r));
            return body;
        };
        for (const Block& b : Walls()) box(b2_staticBody, b);
        box(b2_kinematicBody, Pin());
        for (const Loose& l : Bodies()) {
            if (l.circle)
                circle(l.x, l.y, 0.5f, 3);
            else
                box(b2_dynamicBody, {l.x, l.y, 1.6f, 0.5f, 0});
        }
        for (const Drop& d : Drops(2000)) circle(d.x, d.y, kRadius, 0.025f);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) world->Step(kStep, 8, 3);
        stepMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = stepMs / (double(kSteps) * double(state.iterations()));
}
BENCHMARK(BM_ParticlesAsRawBox2DCircles2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
