// A drawn frame of the HUD over a level, and of the home screen, through the window backend with
// SDL's software renderer: the level alone, the level with its HUD, home; in a phone's portrait
// window and a desktop's landscape one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "level/level_manager.h"
#include "session.h"
#include "ui/home_panel.h"
#include "ui/ingame_panel.h"
#include "ui/ui_manager_system.h"

namespace {

enum class Screen { LevelOnly, LevelAndHud, Home };

struct Game {
    engine::ManualClock clock;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<Session> session;

    Game(int width, int height, Screen screen) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = engine::MakeSdlBackend({"HUD bench", width, height}, &error);
        if (!backend) return;
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        o.backend = backend.get();
        o.boot = true;
        session = std::make_unique<Session>(o);
        engine::Runtime& rt = session->Runtime();
        rt.Frame(0.02f);  // home opens
        if (screen != Screen::Home) {
            LevelManager::Instance()->LoadLevel(0, false, true);
            if (screen == Screen::LevelOnly) UIManagerSystem::Instance()->HideAll();
        }
        // The level settles and every picture is rasterised before the clock starts.
        for (int i = 0; i < 100; ++i) rt.Frame(0.02f);
    }
};

void DrawnFrame(benchmark::State& state, Screen screen) {
    Game game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), screen);
    if (!game.session) {
        state.SkipWithError("no SDL window");
        return;
    }
    engine::Runtime& rt = game.session->Runtime();
    for (auto _ : state) rt.Frame(0.02f);
}

void BM_LevelFrameSoftware(benchmark::State& state) {
    DrawnFrame(state, Screen::LevelOnly);
}
BENCHMARK(BM_LevelFrameSoftware)->Args({540, 960})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_LevelWithHudFrameSoftware(benchmark::State& state) {
    DrawnFrame(state, Screen::LevelAndHud);
}
BENCHMARK(BM_LevelWithHudFrameSoftware)->Args({540, 960})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_HomeFrameSoftware(benchmark::State& state) {
    DrawnFrame(state, Screen::Home);
}
BENCHMARK(BM_HomeFrameSoftware)->Args({540, 960})->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
