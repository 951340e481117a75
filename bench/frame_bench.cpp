// The frame loop's own cost: component updates and running tweens.
#include <benchmark/benchmark.h>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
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
    engine::Runtime runtime;
    explicit Scene(int objects, int tweens) : runtime(Options()) {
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
    engine::RuntimeOptions Options() {
        engine::RuntimeOptions o;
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
    engine::RuntimeOptions o;
    o.clock = &clock;
    engine::Runtime rt(o);
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* g = rt.CreateObject("T");
        rt.GetTweens().Move(*g, engine::Vec3(1, 1, 0), 2.0f).SetLoops(-1);
    }
    rt.Frame(0.02f);
    for (auto _ : state) rt.GetTweens().Tick(rt.GetTime());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSteps)->Arg(500);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
