// A frame of the result screen over a level, drawn by the window backend with SDL's software
// renderer at 540 × 960: with its sixteen coins in the air, at rest, the won level without it,
// and the level alone as it is played.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "data/saver_data.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "level/level_manager.h"
#include "session.h"
#include "ui/result_panel.h"
#include "ui/ui_manager_system.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct ResultScene {
    engine::ManualClock clock;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<Session> session;
    engine::Runtime* runtime = nullptr;
    ResultPanel* result = nullptr;

    explicit ResultScene(bool showResult) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = engine::MakeSdlBackend({}, &error);
        if (!backend) return;
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        o.backend = backend.get();
        o.boot = true;
        session = std::make_unique<Session>(o);
        if (!session->Booted()) return;
        runtime = &session->Runtime();
        SaverData::SetLevelUnlocked(3);
        LevelManager::Instance()->LoadLevel(3, false, true);
        Frames(10);
        if (showResult) {
            // Won the plain way, and left until the entrance is over and the first coins landed.
            LevelManager* levels = LevelManager::Instance();
            Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EffectToObject{
                levels->Condition(),
                levels->Condition() == Condition::Enemy ? Interactive::Destroy : Interactive::Rescure});
            Frames(300);
            result = ResultPanel::Instance();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(kFrame);
    }
    // Both sets of coins off again, as a win and a double reward would send them.
    void Launch() {
        if (!result) return;
        result->ShowEffectCoin(true, false);
        result->ShowEffectCoin(true, true);
    }
};

void BM_ResultWithFlyingCoins(benchmark::State& state) {
    ResultScene s(true);
    if (!s.result) {
        state.SkipWithError("no SDL window or no result screen");
        return;
    }
    // Each flight takes up to 2.5 s; a new one every second keeps most of the coins in the air.
    int frame = 0;
    s.Launch();
    s.Frames(40);
    for (auto _ : state) {
        if (++frame % 60 == 0) s.Launch();
        s.runtime->Frame(kFrame);
    }
}
BENCHMARK(BM_ResultWithFlyingCoins)->Unit(benchmark::kMillisecond);

void BM_ResultAtRest(benchmark::State& state) {
    ResultScene s(true);
    if (!s.result) {
        state.SkipWithError("no SDL window or no result screen");
        return;
    }
    // Past the last coin's flight and the counter's count.
    s.Frames(240);
    for (auto _ : state) s.runtime->Frame(kFrame);
}
BENCHMARK(BM_ResultAtRest)->Unit(benchmark::kMillisecond);

// The same won level, zoomed on the hero, with the result screen switched off: what the screen
// itself adds, since the zoom alone makes the level dearer to draw.
void BM_WonLevelWithoutTheResult(benchmark::State& state) {
    ResultScene s(true);
    if (!s.result) {
        state.SkipWithError("no SDL window or no result screen");
        return;
    }
    s.Frames(240);
    s.result->GetGameObject().SetActive(false);
    for (auto _ : state) s.runtime->Frame(kFrame);
}
BENCHMARK(BM_WonLevelWithoutTheResult)->Unit(benchmark::kMillisecond);

void BM_LevelAlone(benchmark::State& state) {
    ResultScene s(false);
    if (!s.runtime) {
        state.SkipWithError("no SDL window");
        return;
    }
    for (auto _ : state) s.runtime->Frame(kFrame);
}
BENCHMARK(BM_LevelAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
