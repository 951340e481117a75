// What a level costs over Box2D itself: a generated level (300 loose bodies dropped on 10 pull
// pins in a walled pit) placed from its JSON and stepped through the runtime with every component
// running, and the same bodies and shapes, read off the placed level, stepped on Box2D alone.
//
// Both runs take 10 s of game time at the fixed 0.02 s step; the figure is ms per step. The aim
// is a layer cost of at most 1.3 times the raw step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "engine/clock.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "game_components.h"

namespace {

constexpr int kLoose = 300;
constexpr int kPins = 10;
constexpr float kStep = 0.02f;
constexpr int kSteps = 500;  // 10 s
constexpr float kPinLength = 6;

std::string Box(const char* name, float x, float y, float w, float h) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        R"({"name": "%s", "position": [%g, %g], "components": [{"type": "BoxCollider2D", "size": [%g, %g]}]})",
        name, x, y, w, h);
    return text;
}

// The level as a designer would write it: walls, pins from the shared template, loose bodies.
std::string LevelText() {
    std::string objects;
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ",\n") + o; };
    add(Box("Floor", 0, -0.5f, 14, 1));
    add(Box("WallLeft", -6.5f, 15, 1, 30));
    add(Box("WallRight", 6.5f, 15, 1, 30));
    for (int i = 0; i < kPins; ++i) {
        // Alternate sides, slanting down toward the middle; the handle end is the pin's origin.
        const float side = i % 2 ? 1.0f : -1.0f, angle = side * 12.0f, rad = angle * 3.14159265f / 180;
        const float cx = side * 2.8f, cy = 2.0f + float(i) * 1.1f;
        const float ox = cx - kPinLength / 2 * std::cos(rad), oy = cy - kPinLength / 2 * std::sin(rad);
        char text[320];
        std::snprintf(
            text, sizeof text,
            R"({"template": "Prefabs/Objects/Pin", "name": "Pin_%d", "position": [%g, %g], "rotation": [0, 0, %g],
                          "components": [{"type": "PullBar", "sizeBar": [%g, 0.6]}]})",
            i + 1, ox, oy, angle, kPinLength);
        add(text);
    }
    for (int i = 0; i < kLoose; ++i) {
        const int col = i % 15, row = i / 15;
        const float x = -5.25f + float(col) * 0.75f + float(row % 2) * 0.2f, y = 14.0f + float(row) * 0.75f;
        const bool circle = (i + row) % 2 == 0;
        char text[320];
        std::snprintf(
            text, sizeof text,
            R"({"name": "%s_%d", "position": [%g, %g], "components": [{"type": "Rigidbody2D", "useAutoMass": true}, %s]})",
            circle ? "Ball" : "Crate", i, x, y,
            circle ? R"({"type": "CircleCollider2D", "radius": 0.25})"
                   : R"({"type": "BoxCollider2D", "size": [0.5, 0.5]})");
        add(text);
    }
    return R"({"name": "Lv_Bench", "components": [{"type": "LevelData", "condition": 0}],
               "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                            {"name": "Object", "children": [)" +
           objects + "]}]}";
}

struct LevelScene {
    engine::ManualClock clock;
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<engine::Rigidbody2D*> loose;

    LevelScene() {
        engine::RuntimeOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        runtime = std::make_unique<engine::Runtime>(o);
        RegisterGameComponents(runtime->Registry());
        static const std::string text = LevelText();
        engine::AssetFaults faults;
        engine::OwnedTemplate stored = runtime->Templates().Parse(text, "level_bench", &faults);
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
        runtime.reset();
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }
};

double layerMs = 0, rawMs = 0;

void BM_LevelThroughTheRuntime(benchmark::State& state) {
    double totalMs = 0;
    int awake = 0, bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<LevelScene>();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) scene->runtime->Frame(kStep);
        auto t1 = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.PauseTiming();
        awake = 0;
        for (auto* rb : scene->loose) awake += rb->IsAwake();
        bodies = scene->runtime->Physics()->BodyCount();
        scene.reset();
        state.ResumeTiming();
    }
    layerMs = totalMs / double(state.iterations()) / kSteps;
    state.counters["ms_per_step"] = layerMs;
    state.counters["awake_at_end"] = awake;
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_LevelThroughTheRuntime)->Unit(benchmark::kMillisecond)->MinTime(3);

// ---- the same level on Box2D alone ----------------------------------------------------------

// Layers collide as the project's physics setting says, the way our world filters them.
class LayerFilter final : public b2ContactFilter {
public:
    explicit LayerFilter(engine::PhysicsWorld& w) {
        for (int l = 0; l < engine::kLayerCount; ++l) masks[l] = w.GetLayerCollisionMask(l).value;
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int la = int(a->GetUserData().pointer), lb = int(b->GetUserData().pointer);
        return (masks[la] >> lb) & 1u;
    }

private:
    uint32_t masks[engine::kLayerCount];
};

b2Vec2 Rotate(float degrees, engine::Vec2 p) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

struct RawScene {
    b2World world{b2Vec2(0, -9.81f)};
    std::unique_ptr<LayerFilter> filter;
    std::vector<b2Body*> loose;

    // Every body and fixture of the placed level, nothing else: no components, no transforms.
    explicit RawScene(LevelScene& level) {
        engine::PhysicsWorld& physics = *level.runtime->Physics();
        world.SetGravity({physics.Gravity().x, physics.Gravity().y});
        filter = std::make_unique<LayerFilter>(physics);
        world.SetContactFilter(filter.get());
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
};

void BM_LevelOnBox2DAlone(benchmark::State& state) {
    double totalMs = 0;
    int awake = 0, bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<LevelScene>();
        auto scene = std::make_unique<RawScene>(*level);
        level.reset();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) scene->world.Step(kStep, 8, 3);
        auto t1 = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.PauseTiming();
        awake = 0;
        for (b2Body* b : scene->loose) awake += b->IsAwake();
        bodies = scene->world.GetBodyCount();
        scene.reset();
        state.ResumeTiming();
    }
    rawMs = totalMs / double(state.iterations()) / kSteps;
    state.counters["ms_per_step"] = rawMs;
    state.counters["awake_at_end"] = awake;
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_LevelOnBox2DAlone)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (layerMs > 0 && rawMs > 0)
        std::printf("layer / raw Box2D: %.3f ms / %.3f ms per step = %.2f (aim: at most 1.30)\n", layerMs,
                    rawMs, layerMs / rawMs);
    return 0;
}
