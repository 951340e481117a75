// The frame loop's own cost: component updates and running tweens; and a drawn frame of sprites
// through the window backend with SDL's software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "session.h"
#include "engine/sdl_backend.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_store.h"
#include "engine/tween.h"

namespace {

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner)
public:
    float angle = 0;

protected:
    void Update() override { angle += 90.0f * engine::GameTime().deltaTime; }
};

struct Scene {
    engine::ManualClock clock;
    Session session;
    engine::Runtime& runtime;
    explicit Scene(int objects, int tweens) : session(Options()), runtime(session.Runtime()) {
        for (int i = 0; i < objects; ++i) {
            engine::GameObject* g = runtime.CreateObject("Obj" + std::to_string(i));
            g->AddComponent<Spinner>();
            if (i < tweens) {
                runtime.GetTweens()
                    .Move(*g, engine::Vec3(float(i % 10), 5, 0), 2.0f)
                    .SetEase(engine::Ease::InOutQuad)
                    .SetLoops(-1);
            }
        }
        runtime.Frame(0.02f);  // starts
    }
    SessionOptions Options() {
        SessionOptions o;
        o.clock = &clock;
        return o;
    }
};

// 1,000 objects with one updating component each and 500 running tweens: one whole frame.
void BM_Frame1000Objects500Tweens(benchmark::State& state) {
    Scene s(1000, 500);
    for (auto _ : state) s.runtime.Frame(0.02f);
    state.counters["ns_per_component"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame1000Objects500Tweens)->Unit(benchmark::kMicrosecond);

// Component updates alone: the frame with no tweens, per component.
void BM_ComponentUpdates(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) s.runtime.Frame(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComponentUpdates)->Arg(1000);

// Tween steps alone: 500 tweens on objects with no updating components.
void BM_TweenSteps(benchmark::State& state) {
    engine::ManualClock clock;
    SessionOptions o;
    o.clock = &clock;
    Session session(o);
    engine::Runtime& rt = session.Runtime();
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* g = rt.CreateObject("T");
        rt.GetTweens().Move(*g, engine::Vec3(1, 1, 0), 2.0f).SetLoops(-1);
    }
    rt.Frame(0.02f);
    for (auto _ : state) rt.GetTweens().Tick(rt.GetTime());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSteps)->Arg(500);

// Four small pictures of the kind a level shows: a round gem, a shield, a plank, a star.
constexpr const char* kPictures[] = {
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
         <circle cx="32" cy="32" r="28" fill="#3a7bd5" stroke="#1b3a66" stroke-width="4"/>
         <circle cx="24" cy="22" r="8" fill="#ffffff" fill-opacity="0.6"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 72">
         <path d="M32 4 L60 14 L56 44 Q50 62 32 68 Q14 62 8 44 L4 14 Z" fill="#c0392b" stroke="#5a1a14"
               stroke-width="4"/><path d="M32 14 V58 M14 30 H50" stroke="#f1c40f" stroke-width="6"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 32">
         <rect x="2" y="2" width="124" height="28" rx="6" fill="#a0683a" stroke="#5b3a1e" stroke-width="4"/>
         <path d="M10 12 H118 M10 20 H90" stroke="#7a4b26" stroke-width="3"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
         <path d="M32 2 L40 24 L62 24 L44 38 L52 62 L32 48 L12 62 L20 38 L2 24 L24 24 Z" fill="#f5c542"
               stroke="#8a6510" stroke-width="3" stroke-linejoin="round"/></svg>)",
};

// The window on SDL's dummy driver drawn by its software renderer, the same on every machine.
struct DrawnScene {
    engine::ManualClock clock;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<Session> session;
    engine::Runtime* runtime = nullptr;

    explicit DrawnScene(int sprites, bool turned) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = engine::MakeSdlBackend({}, &error);
        if (!backend) return;
        SessionOptions o;
        o.clock = &clock;
        o.backend = backend.get();
        session = std::make_unique<Session>(o);
        runtime = &session->Runtime();
        engine::GameObject* cam = runtime->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        for (int i = 0; i < 4; ++i) runtime->Sprites().Add("Bench/" + std::to_string(i), kPictures[i]);
        // A grid over the whole screen, each turned a little: every sprite is drawn, none hidden.
        for (int i = 0; i < sprites; ++i) {
            engine::GameObject* g = runtime->CreateObject("S");
            g->GetTransform().SetPosition({-4.5f + float(i % 10), -9.0f + float(i / 10) * 0.9f, 0});
            if (turned) g->GetTransform().SetEulerAngles({0, 0, float(i * 7 % 360)});
            auto* s = g->AddComponent<engine::SpriteRenderer>();
            s->sprite = "Bench/" + std::to_string(i % 4);
            s->size = i % 4 == 2 ? engine::Vec2{1.2f, 0.3f} : engine::Vec2{0.8f, 0.8f};
            s->sortingOrder = i % 3;
        }
        // Warm: every picture rasterised at its size before the clock starts.
        for (int i = 0; i < 3; ++i) runtime->Frame(0.02f);
    }
};

void DrawnFrame(benchmark::State& state, int sprites, bool turned) {
    DrawnScene s(sprites, turned);
    if (!s.runtime) {
        state.SkipWithError("no SDL window");
        return;
    }
    for (auto _ : state) s.runtime->Frame(0.02f);
}

// A frame of 200 sprites at 540 × 960, textures warm: updates, sorting, drawing, presenting.
// Each is turned a little, the costly case for a software renderer.
void BM_Frame200TurnedSpritesSoftware(benchmark::State& state) {
    DrawnFrame(state, 200, true);
}
BENCHMARK(BM_Frame200TurnedSpritesSoftware)->Unit(benchmark::kMillisecond);

// The same 200 standing upright, as most of a level's scenery does.
void BM_Frame200UprightSpritesSoftware(benchmark::State& state) {
    DrawnFrame(state, 200, false);
}
BENCHMARK(BM_Frame200UprightSpritesSoftware)->Unit(benchmark::kMillisecond);

// The same window with nothing on it: clearing and presenting alone.
void BM_FrameEmptySoftware(benchmark::State& state) {
    DrawnFrame(state, 0, false);
}
BENCHMARK(BM_FrameEmptySoftware)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
