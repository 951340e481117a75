// What a level costs over Box2D itself: a generated level (loose bodies dropped on pull pins in
// walled pits: 300 bodies on 10 pins in one pit, 2,000 in seven pits side by side) placed from
// its JSON and stepped through the runtime with every component running, and the same bodies and
// shapes, read off the placed level, stepped on Box2D alone.
//
// Two ways to run each: moving, 10 s of game time from the drop; settled, once every loose body
// has fallen asleep, the steps of a level waiting for a tap. Besides whole frames of the runtime,
// the level's physics world is also stepped alone (the call the frame makes), which tells the
// physics layer's share from the rest of the frame. The figure is ms per step at the fixed step; the raw side
// takes gravity, solver iterations and layer filter from the project's physics setting, read through the
// engine, and each body's sleep settings from the level. A pair's ratio is the median of all our repetitions
// over the median of all raw ones:
//   build/default/bench/level_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "core/event_dispatcher.h"
#include "engine/clock.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "session.h"
#include "engine/templates.h"
#include "engine/time.h"

namespace {

constexpr int kPitBodies = 300;
constexpr int kPins = 10;
constexpr float kPitPitch = 16;  // pits sit apart, so their walls never touch
constexpr float kStep = engine::Time::kFixedDeltaTime;
constexpr int kSteps = 500;        // 10 s
constexpr float kMaxSettle = 240;  // s of game time to wait for everything to fall asleep
constexpr float kPinLength = 6;

std::string Box(const char* name, float x, float y, float w, float h) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        R"({"name": "%s", "position": [%g, %g], "components": [{"type": "BoxCollider2D", "size": [%g, %g]}]})",
        name, x, y, w, h);
    return text;
}

// The level as a designer would write it: walls, pins from the shared template, loose bodies
// dealt to the pits in turn.
std::string LevelText(int bodies) {
    std::string objects;
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ",\n") + o; };
    const int pits = (bodies + kPitBodies - 1) / kPitBodies;
    auto shift = [&](int pit) { return (float(pit) - float(pits - 1) / 2) * kPitPitch; };
    for (int pit = 0; pit < pits; ++pit) {
        const float dx = shift(pit);
        const std::string n = std::to_string(pit + 1);
        add(Box(("Floor_" + n).c_str(), dx, -0.5f, 14, 1));
        add(Box(("WallLeft_" + n).c_str(), dx - 6.5f, 15, 1, 30));
        add(Box(("WallRight_" + n).c_str(), dx + 6.5f, 15, 1, 30));
        for (int i = 0; i < kPins; ++i) {
            // Alternate sides, slanting down toward the middle; the handle end is the pin's origin.
            const float side = i % 2 ? 1.0f : -1.0f, angle = side * 12.0f, rad = angle * 3.14159265f / 180;
            const float cx = dx + side * 2.8f, cy = 2.0f + float(i) * 1.1f;
            const float ox = cx - kPinLength / 2 * std::cos(rad), oy = cy - kPinLength / 2 * std::sin(rad);
            char text[320];
            std::snprintf(
                text, sizeof text,
                R"({"template": "Prefabs/Objects/Pin", "name": "Pin_%d", "position": [%g, %g], "rotation": [0, 0, %g],
                          "components": [{"type": "PullBar", "sizeBar": [%g, 0.6]}]})",
                pit * kPins + i + 1, ox, oy, angle, kPinLength);
            add(text);
        }
    }
    for (int n = 0; n < bodies; ++n) {
        const int pit = n % pits, i = n / pits;
        const int col = i % 15, row = i / 15;
        const float x = shift(pit) - 5.25f + float(col) * 0.75f + float(row % 2) * 0.2f,
                    y = 14.0f + float(row) * 0.75f;
        const bool circle = (i + row) % 2 == 0;
        char text[320];
        std::snprintf(
            text, sizeof text,
            R"({"name": "%s_%d", "position": [%g, %g], "components": [{"type": "Rigidbody2D", "useAutoMass": true}, %s]})",
            circle ? "Ball" : "Crate", n, x, y,
            circle ? R"({"type": "CircleCollider2D", "radius": 0.25})"
                   : R"({"type": "BoxCollider2D", "size": [0.5, 0.5]})");
        add(text);
    }
    return R"({"name": "Lv_Bench", "components": [{"type": "LevelData", "condition": 0}],
               "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                            {"name": "Object", "children": [)" +
           objects + "]}]}";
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

struct LevelScene {
    engine::ManualClock clock;
    std::unique_ptr<Session> session;
    engine::Runtime* runtime = nullptr;
    std::vector<engine::Rigidbody2D*> loose;

    explicit LevelScene(int bodies) {
        session = std::make_unique<Session>(Options(clock));
        runtime = &session->Runtime();
        engine::AssetFaults faults;
        engine::OwnedTemplate stored = runtime->Templates().Parse(LevelText(bodies), "level_bench", &faults);
        if (!stored) {
            for (const engine::AssetFault& f : faults) std::fprintf(stderr, "%s\n", f.Line().c_str());
            std::abort();
        }
        runtime->Instantiate(*stored);
        runtime->Frame(0);  // starts every component (the pins lay themselves out) without a step
        for (auto* rb : runtime->FindObjectsOfType<engine::Rigidbody2D>())
            if (rb->BodyType() == engine::RigidbodyType2D::Dynamic) loose.push_back(rb);
    }
    ~LevelScene() {
        session.reset();
        runtime = nullptr;
    }
    void Step() { runtime->Frame(kStep); }
    int Awake() const {
        int n = 0;
        for (auto* rb : loose) n += rb->IsAwake();
        return n;
    }
};

// The same level with only its physics world stepped: no component updates, no tweens.
struct LevelPhysics : LevelScene {
    using LevelScene::LevelScene;
    void Step() { runtime->Physics()->Step(kStep); }
};

// ---- the same level on Box2D alone ----------------------------------------------------------

// Layers collide as the project's physics setting says, the way our world filters them.
class LayerFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int la = int(a->GetUserData().pointer), lb = int(b->GetUserData().pointer);
        return (ProjectSettings().collisionMask[la] >> lb) & 1u;
    }
};

b2Vec2 Rotate(float degrees, engine::Vec2 p) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

struct RawScene {
    b2World world{b2Vec2(ProjectSettings().gravity.x, ProjectSettings().gravity.y)};
    LayerFilter filter;
    std::vector<b2Body*> loose;

    // Every body and fixture of the placed level, nothing else: no components, no transforms.
    explicit RawScene(int bodies) {
        LevelScene level(bodies);
        world.SetContactFilter(&filter);
        std::map<engine::Rigidbody2D*, b2Body*> made;
        for (engine::Collider2D* c : level.runtime->FindObjectsOfType<engine::Collider2D>()) {
            if (!c->IsActiveAndEnabled() || !c->InWorld()) continue;
            engine::Rigidbody2D* rb = c->AttachedRigidbody();
            b2Body*& body = made[rb];
            engine::Vec2 bodyPos = rb ? rb->Position() : c->GetTransform().Position().XY();
            float bodyAngle = rb ? rb->Rotation() : c->GetTransform().EulerAngles().z;
            if (!rb) body = nullptr;  // a collider without a body gets a static one of its own
            if (!body) {
                b2BodyDef def;
                def.position.Set(bodyPos.x, bodyPos.y);
                def.angle = bodyAngle * 3.14159265f / 180;
                def.type = !rb || rb->BodyType() == engine::RigidbodyType2D::Static ? b2_staticBody
                           : rb->BodyType() == engine::RigidbodyType2D::Kinematic   ? b2_kinematicBody
                                                                                    : b2_dynamicBody;
                if (rb) {
                    def.linearDamping = rb->Drag();
                    def.angularDamping = rb->AngularDrag();
                    def.gravityScale = rb->GravityScale();
                    def.bullet = rb->CollisionDetection() == engine::CollisionDetectionMode2D::Continuous;
                    def.fixedRotation = rb->FreezeRotation();
                    def.allowSleep = rb->SleepMode() != engine::RigidbodySleepMode2D::NeverSleep;
                    def.awake = rb->SleepMode() != engine::RigidbodySleepMode2D::StartAsleep;
                    def.enabled = rb->Simulated();
                }
                body = world.CreateBody(&def);
                if (def.type == b2_dynamicBody) loose.push_back(body);
            }
            const engine::Transform& t = c->GetTransform();
            const engine::Vec3 scale = t.LossyScale();
            const engine::Vec2 at = t.Position().XY();
            const float angle = t.EulerAngles().z;
            auto place = [&](engine::Vec2 p) {
                b2Vec2 w = Rotate(angle, p);
                engine::Vec2 rel{at.x + w.x - bodyPos.x, at.y + w.y - bodyPos.y};
                return Rotate(-bodyAngle, rel);
            };
            std::vector<engine::ShapePart> parts;
            c->BuildShape({std::fabs(scale.x), std::fabs(scale.y)}, parts);
            b2FixtureDef fd;
            fd.friction = c->Friction();
            fd.restitution = c->Bounciness();
            fd.density = c->IsTrigger() ? 0.0f : c->Density();
            fd.isSensor = c->IsTrigger();
            fd.userData.pointer = uintptr_t(c->GetGameObject().Layer());
            for (const engine::ShapePart& part : parts) {
                if (part.kind == engine::ShapePart::Kind::Circle) {
                    b2CircleShape circle;
                    circle.m_p = place(part.center);
                    circle.m_radius = part.radius;
                    fd.shape = &circle;
                    body->CreateFixture(&fd);
                } else if (part.kind == engine::ShapePart::Kind::Polygon) {
                    std::vector<b2Vec2> pts;
                    for (engine::Vec2 p : part.points) pts.push_back(place(p));
                    b2PolygonShape poly;
                    poly.Set(pts.data(), int32(pts.size()));
                    fd.shape = &poly;
                    body->CreateFixture(&fd);
                }
            }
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
    double totalMs = 0;
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(bodies);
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
    auto scene = std::make_unique<Scene>(bodies);
    for (float t = 0; t < kMaxSettle && scene->Awake() > 0; t += kStep) scene->Step();
    const int awakeBefore = scene->Awake();
    double totalMs = 0;
    for (auto _ : state) totalMs += TimeSteps(*scene);
    state.counters["ms_per_step"] = totalMs / double(state.iterations()) / kSteps;
    state.counters["awake"] = awakeBefore;  // 0: the whole level was asleep while measured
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
    // One call per repetition (fixed iterations): a settled level is settled once per repetition.
    const Case cases[] = {
        {"moving", 300, 4}, {"moving", 2000, 1}, {"settled", 300, 40}, {"settled", 2000, 10}};
    auto name = [](const Case& c, const char* side) {
        return std::string("level/") + c.scene + "/" + std::to_string(c.bodies) + "/" + side;
    };
    for (const Case& c : cases) {
        const bool moving = std::string(c.scene) == "moving";
        auto frames = moving ? Moving<LevelScene> : Settled<LevelScene>;
        auto physics = moving ? Moving<LevelPhysics> : Settled<LevelPhysics>;
        auto raw = moving ? Moving<RawScene> : Settled<RawScene>;
        const int bodies = c.bodies;
        for (auto [side, run] : {std::pair{"runtime", frames}, {"physics", physics}, {"raw", raw}})
            benchmark::RegisterBenchmark(name(c, side).c_str(), [=](benchmark::State& s) { run(s, bodies); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(c.iterations);
    }
    bench::StepTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Case& c : cases) {
        const std::string label = std::string(c.scene) + " " + std::to_string(c.bodies);
        reporter.PrintRatio(label + " physics", name(c, "physics"), name(c, "raw"), 1.1);
        reporter.PrintRatio(label + " frames", name(c, "runtime"), name(c, "raw"), 1.3);
    }
    return 0;
}
