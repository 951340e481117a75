// What the physics layer costs over Box2D itself: one scene made of our components and stepped by
// our world (the call the frame loop makes each fixed step), and the same scene built straight
// on Box2D. The rest of the frame is level_bench's business.
//
// The scene is made of bays: a walled pit with 10 kinematic pins slanting across it and up to 300
// loose bodies (boxes and circles, half each) dropped on them. 300 bodies is one bay; 2,000 are
// seven bays side by side. Two ways to run it, each at 300 and 2,000 bodies:
//   moving   10 s of game time from the drop, everything falling and piling up;
//   settled  the same once every loose body has come to rest and fallen asleep: the steps of a
//            level waiting for a tap.
// Both sides take the gravity, solver iterations and layer filter from the project's physics
// setting (Settings/Physics), read through the engine. The figure is ms per step; a pair's ratio
// is the median of all our repetitions over the median of all raw ones:
//   build/default/bench/physics_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "engine/clock.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "session.h"
#include "engine/time.h"

namespace {

constexpr int kBayBodies = 300;
constexpr int kPins = 10;
constexpr float kBayPitch = 16;  // bays sit apart, so their walls never touch
constexpr float kStep = engine::Time::kFixedDeltaTime;
constexpr int kSteps = 500;        // 10 s
constexpr float kMaxSettle = 240;  // s of game time to wait for everything to fall asleep
constexpr float kDeg = 3.14159265f / 180;

struct Block {
    float x, y, w, h, angle;  // angle in degrees
};
struct Loose {
    float x, y;
    bool circle;
};
struct Layout {
    std::vector<Block> walls, pins;
    std::vector<Loose> loose;
};

// Each bay: floor, two walls, and pins that slant alternately from each side; bodies are dealt to
// the bays in turn and stacked in the bay's own grid.
Layout MakeLayout(int bodies) {
    Layout out;
    const int bays = (bodies + kBayBodies - 1) / kBayBodies;
    for (int bay = 0; bay < bays; ++bay) {
        const float dx = (float(bay) - float(bays - 1) / 2) * kBayPitch;
        out.walls.push_back({dx, -0.5f, 14, 1, 0});
        out.walls.push_back({dx - 6.5f, 15, 1, 30, 0});
        out.walls.push_back({dx + 6.5f, 15, 1, 30, 0});
        for (int i = 0; i < kPins; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            out.pins.push_back({dx + side * 2.8f, 2.0f + float(i) * 1.1f, 6, 0.25f, side * 12.0f});
        }
    }
    for (int n = 0; n < bodies; ++n) {
        const int bay = n % bays, i = n / bays;
        const float dx = (float(bay) - float(bays - 1) / 2) * kBayPitch;
        const int col = i % 15, row = i / 15;
        out.loose.push_back({dx - 5.25f + float(col) * 0.75f + float(row % 2) * 0.2f,
                             14.0f + float(row) * 0.75f, (i + row) % 2 == 0});
    }
    return out;
}

SessionOptions Options(engine::ManualClock& clock) {
    SessionOptions o;
    o.assetsRoot = PINFALL_ASSETS_DIR;
    o.clock = &clock;
    return o;
}

// The project's physics setting as the engine reads it.
const engine::PhysicsSettings& ProjectSettings() {
    static const engine::PhysicsSettings settings = [] {
        engine::ManualClock clock;
        Session session(Options(clock));
        return session->Physics()->Settings();
    }();
    return settings;
}

// ---- through our layer ----------------------------------------------------------------------

struct Ours {
    engine::ManualClock clock;
    std::unique_ptr<Session> session;
    engine::Runtime* runtime = nullptr;
    std::vector<engine::Rigidbody2D*> loose;

    explicit Ours(const Layout& layout) {
        session = std::make_unique<Session>(Options(clock));
        runtime = &session->Runtime();
        auto place = [&](const char* name, float x, float y, float angle) {
            engine::GameObject* g = runtime->CreateObject(name);
            g->GetTransform().SetPosition({x, y, 0});
            g->GetTransform().SetEulerAngles({0, 0, angle});
            return g;
        };
        for (const Block& b : layout.walls)
            place("Wall", b.x, b.y, b.angle)->AddComponent<engine::BoxCollider2D>()->SetSize({b.w, b.h});
        for (const Block& b : layout.pins) {
            engine::GameObject* g = place("Pin", b.x, b.y, b.angle);
            g->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
            g->AddComponent<engine::BoxCollider2D>()->SetSize({b.w, b.h});
        }
        for (const Loose& l : layout.loose) {
            engine::GameObject* g = place(l.circle ? "Ball" : "Crate", l.x, l.y, 0);
            auto* rb = g->AddComponent<engine::Rigidbody2D>();
            rb->SetUseAutoMass(true);  // density-based, as the raw scene
            if (l.circle)
                g->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
            else
                g->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
            loose.push_back(rb);
        }
        runtime->Frame(0);  // starts the components without stepping
    }
    void Step() { runtime->Physics()->Step(kStep); }
    int Awake() const {
        int n = 0;
        for (auto* rb : loose) n += rb->IsAwake();
        return n;
    }
};

// ---- straight on Box2D ----------------------------------------------------------------------

// Layers collide as the project's setting says, the way our world filters them; every fixture
// here is on the default layer, as every collider of our scene is.
class LayerFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int la = int(a->GetUserData().pointer), lb = int(b->GetUserData().pointer);
        return (ProjectSettings().collisionMask[la] >> lb) & 1u;
    }
};

struct Raw {
    b2World world{b2Vec2(ProjectSettings().gravity.x, ProjectSettings().gravity.y)};
    LayerFilter filter;
    std::vector<b2Body*> loose;

    explicit Raw(const Layout& layout) {
        world.SetContactFilter(&filter);
        // As our Rigidbody2D and collider defaults: friction 0.4, density 1, angular drag 0.05,
        // allowed to sleep and starting awake.
        auto make = [&](b2BodyType type, float x, float y, float angle, const b2Shape& shape) {
            b2BodyDef def;
            def.type = type;
            def.position.Set(x, y);
            def.angle = angle * kDeg;
            if (type != b2_staticBody) def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            return body;
        };
        auto box = [&](b2BodyType type, const Block& b) {
            b2PolygonShape shape;
            shape.SetAsBox(b.w / 2, b.h / 2);
            return make(type, b.x, b.y, b.angle, shape);
        };
        for (const Block& b : layout.walls) box(b2_staticBody, b);
        for (const Block& b : layout.pins) box(b2_kinematicBody, b);
        for (const Loose& l : layout.loose) {
            if (!l.circle) {
                loose.push_back(box(b2_dynamicBody, {l.x, l.y, 0.5f, 0.5f, 0}));
                continue;
            }
            b2CircleShape shape;
            shape.m_radius = 0.25f;
            loose.push_back(make(b2_dynamicBody, l.x, l.y, 0, shape));
        }
    }
    void Step() {
        const engine::PhysicsSettings& s = ProjectSettings();
        world.Step(kStep, s.velocityIterations, s.positionIterations);
    }
    int Awake() const {
        int n = 0;
        for (b2Body* b : loose) n += b->IsAwake();
        return n;
    }
};

// ---- the two ways to run it -----------------------------------------------------------------

template <class Scene>
double TimeSteps(Scene& scene) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) scene.Step();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

template <class Scene>
void Moving(benchmark::State& state, int bodies) {
    const Layout layout = MakeLayout(bodies);
    double totalMs = 0;
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(layout);
        state.ResumeTiming();
        totalMs += TimeSteps(*scene);
        state.PauseTiming();
        awake = scene->Awake();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = totalMs / double(state.iterations()) / kSteps;
    state.counters["awake_at_end"] = awake;
}

template <class Scene>
void Settled(benchmark::State& state, int bodies) {
    auto scene = std::make_unique<Scene>(MakeLayout(bodies));
    for (float t = 0; t < kMaxSettle && scene->Awake() > 0; t += kStep) scene->Step();
    const int awakeBefore = scene->Awake();
    double totalMs = 0;
    for (auto _ : state) totalMs += TimeSteps(*scene);
    state.counters["ms_per_step"] = totalMs / double(state.iterations()) / kSteps;
    state.counters["awake"] = awakeBefore;  // 0: the whole scene was asleep while measured
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    struct Case {
        const char* scene;
        int bodies, iterations;
    };
    // One call per repetition (fixed iterations): a settled scene is settled once per repetition.
    const Case cases[] = {
        {"moving", 300, 4}, {"moving", 2000, 1}, {"settled", 300, 40}, {"settled", 2000, 10}};
    auto name = [](const Case& c, const char* side) {
        return std::string(c.scene) + "/" + std::to_string(c.bodies) + "/" + side;
    };
    for (const Case& c : cases) {
        const bool moving = std::string(c.scene) == "moving";
        auto ours = moving ? Moving<Ours> : Settled<Ours>;
        auto raw = moving ? Moving<Raw> : Settled<Raw>;
        const int bodies = c.bodies;
        benchmark::RegisterBenchmark(name(c, "ours").c_str(), [=](benchmark::State& s) { ours(s, bodies); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(c.iterations);
        benchmark::RegisterBenchmark(name(c, "raw").c_str(), [=](benchmark::State& s) { raw(s, bodies); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(c.iterations);
    }
    bench::StepTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Case& c : cases)
        reporter.PrintRatio(std::string(c.scene) + " " + std::to_string(c.bodies), name(c, "ours"),
                            name(c, "raw"), 1.1);
    return 0;
}
