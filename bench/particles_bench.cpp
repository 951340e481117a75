// What a pool of liquid costs: water poured over a layer of magma in a level-sized box with a few
// bodies, on the particle solver, beside the same scene made of plain Box2D circles (through our
// physics layer, as the particles would be without their own solver, and on Box2D alone). Then
// what drawing the liquid costs on the software renderer.
//
// The scene: a 9.4 × 16 box (the shipped levels' walls), a tilted ledge and a kinematic pin, three
// rocks and a plank; magma (500 particles) along the floor, water (2,000 or 3,500) in a block
// above, falling onto the ledge, the bodies and the magma. 3 s of game time at the fixed 0.02 s
// step; the figure is the mean over the steps. Particles have a radius of 0.08, as in the game.
// The particles here carry no game components: this is the platform's cost; the reactions are
// the game's.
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
#include "engine/templates.h"
#include "engine/view.h"
#include "session.h"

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

// ---- the same pour with the game's elements on the particles ----------------------------------

// Water and magma as the game makes them (their reactions, trigger areas and pooled stones): the
// water turns to stone as it lands and the stones spread it, so this is the game's worst case
// for a pour, contact calls and new stones included.
void BM_GamePour2000(benchmark::State& state) {
    double frameMs = 0;
    int stones = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::ManualClock clock;
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        auto session = std::make_unique<Session>(o);
        engine::Runtime& rt = session->Runtime();
        const std::string level = R"({"name": "Pour", "children": [
            {"name": "Floor", "tag": "Ground", "layer": "Ground", "position": [0, -7.65],
             "components": [{"type": "BoxCollider2D", "size": [9.4, 0.7]}]},
            {"name": "Left", "tag": "Ground", "layer": "Ground", "position": [-4.55, 0],
             "components": [{"type": "BoxCollider2D", "size": [0.3, 16]}]},
            {"name": "Right", "tag": "Ground", "layer": "Ground", "position": [4.55, 0],
             "components": [{"type": "BoxCollider2D", "size": [0.3, 16]}]},
            {"name": "Magma", "position": [0, -6.55], "components": [{"type": "ElementFill",
              "element": "@Prefabs/Elements/Magma", "size": [8.6, 1.4], "count": 500}]},
            {"name": "Water", "position": [0, 2.5], "components": [{"type": "ElementFill",
              "element": "@Prefabs/Elements/Water", "size": [6, 5.2], "count": 2000}]}]})";
        engine::OwnedTemplate stored = rt.Templates().Parse(level, "Pour");
        rt.Instantiate(*stored);
        rt.Frame(kStep);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) rt.Frame(kStep);
        frameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        stones = int(rt.FindGameObjectsWithTag("Stone").size());
        session.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = frameMs / (double(kSteps) * double(state.iterations()));
    state.counters["stones_at_end"] = stones;
}
BENCHMARK(BM_GamePour2000)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- drawing ----------------------------------------------------------------------------------

// The liquid of the pour scene drawn through the window backend on SDL's dummy driver with the
// software renderer (the same pixels on every machine), at the phone's 540 × 960. The particles
// are stepped a second first so the water is mid-pour over the magma, then the same frame is
// drawn again and again; the baseline draws the same window without the renderer.
struct DrawnPour {
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<OurScene> scene;
    engine::ParticleRenderer* liquid = nullptr;

    DrawnPour(int water, int frames) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = engine::MakeSdlBackend({}, &error);
        if (!backend) return;
        scene = std::make_unique<OurScene>(water, backend.get());
        engine::Runtime& rt = *scene->runtime;
        engine::GameObject* cam = rt.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->orthographicSize = 8;
        liquid = rt.CreateObject("Liquid")->AddComponent<engine::ParticleRenderer>();
        engine::ParticleRenderer::Style waterStyle;
        waterStyle.name = "Water";
        engine::ParticleRenderer::Style magma;
        magma.name = "Magma";
        magma.rim = {0.353f, 0.102f, 0.055f, 1};
        magma.body = {1, 0.353f, 0.122f, 1};
        magma.core = {1, 0.706f, 0.18f, 1};
        magma.glow = {1, 0.5f, 0.15f, 0.55f};
        magma.deepens = false;
        liquid->styles = {waterStyle, magma};
        for (int i = 0; i < frames; ++i) rt.Frame(kStep);
    }
};

void DrawFrames(benchmark::State& state, int water, int frames, bool withLiquid) {
    DrawnPour d(water, frames);
    if (!d.scene) {
        state.SkipWithError("no SDL window");
        return;
    }
    d.liquid->SetEnabled(withLiquid);
    d.scene->runtime->Render();
    for (auto _ : state) d.scene->runtime->Render();
    const engine::ImageDraw& picture = d.liquid->Liquid(engine::Camera::MainView(*d.scene->runtime));
    int drawn = 0;
    for (const engine::ImagePart& p : picture.parts) drawn += p.width * p.height;
    state.counters["particles"] = water + kMagma;
    state.counters["pixels_drawn"] = drawn;
}

// 2,000 particles, 1,500 of water resting on 500 of magma 4 s after the pour, as a level's pools
// lie: a frame drawn with the liquid (field, picture, upload, blending, presenting) …
void BM_DrawPools2000Software(benchmark::State& state) {
    DrawFrames(state, 1500, 200, true);
}
BENCHMARK(BM_DrawPools2000Software)->Unit(benchmark::kMillisecond);

// … and without it: what the liquid costs is the difference.
void BM_DrawPools2000BaselineSoftware(benchmark::State& state) {
    DrawFrames(state, 1500, 200, false);
}
BENCHMARK(BM_DrawPools2000BaselineSoftware)->Unit(benchmark::kMillisecond);

// The worst case: 2,500 in mid-pour a second in, spread over most of the screen.
void BM_DrawPour2500Software(benchmark::State& state) {
    DrawFrames(state, 2000, 50, true);
}
BENCHMARK(BM_DrawPour2500Software)->Unit(benchmark::kMillisecond);

// The field and its picture alone, without the backend, for the pools.
void BM_LiquidPictureOnlyPools2000(benchmark::State& state) {
    DrawnPour d(1500, 200);
    if (!d.scene) {
        state.SkipWithError("no SDL window");
        return;
    }
    const engine::View view = engine::Camera::MainView(*d.scene->runtime);
    for (auto _ : state) benchmark::DoNotOptimize(d.liquid->Liquid(view).pixels);
}
BENCHMARK(BM_LiquidPictureOnlyPools2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
