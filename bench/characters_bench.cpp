// What characters cost a level: a wide level of 100 loose bodies dropped into a pit, and eight
// characters (a hero, a princess, three goblins, two archers and a bug) on their own floors,
// each sweeping for targets with box casts every frame, stepped through the level manager's run;
// beside the same level without the characters. The figure is ms per fixed step (whole frames at
// one step each).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "characters/character_base.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "level/level_manager.h"
#include "session.h"

namespace {

constexpr int kLoose = 100;
constexpr int kSteps = 250;  // 5 s
constexpr float kStep = engine::Time::kFixedDeltaTime;

std::string Box(const std::string& name, float x, float y, float w, float h) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        R"({"name": "%s", "position": [%g, %g], "components": [{"type": "BoxCollider2D", "size": [%g, %g]}]})",
        name.c_str(), x, y, w, h);
    return text;
}

std::string Character(const char* kind, int n, float x, float y, bool facingLeft) {
    char text[256];
    std::snprintf(text, sizeof text,
                  R"({"template": "Prefabs/Characters/%s", "name": "%s_%d", "position": [%g, %g],
                      "rotation": [0, %d, 0]})",
                  kind, kind, n, x, y, facingLeft ? 180 : 0);
    return text;
}

// Four floors stacked on the left, each with two characters walking at each other across it;
// a pit on the right taking the loose bodies. The characters never reach the pit.
std::string LevelText(bool withCharacters) {
    std::string objects;
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ",\n") + o; };
    add(Box("Ground", 0, -0.5f, 40, 1));
    add(Box("WallLeft", -20.5f, 12, 1, 26));
    add(Box("WallRight", 20.5f, 12, 1, 26));
    add(Box("PitWall", 6, 6, 1, 12));
    for (int floor = 1; floor < 4; ++floor)
        add(Box("Floor_" + std::to_string(floor), -7, floor * 4.0f, 26, 0.5f));
    if (withCharacters) {
        const char* pairs[4][2] = {
            {"Hero", "Golbin"}, {"Princess", "Golbin"}, {"GolbinArcher", "Golbin"}, {"Bug", "GolbinArcher"}};
        for (int floor = 0; floor < 4; ++floor) {
            const float y = floor == 0 ? 0 : floor * 4.0f + 0.25f;
            add(Character(pairs[floor][0], floor * 2, -18, y, false));
            add(Character(pairs[floor][1], floor * 2 + 1, 4, y, true));
        }
    }
    for (int n = 0; n < kLoose; ++n) {
        const int col = n % 10, row = n / 10;
        const float x = 8 + float(col) * 1.1f + float(row % 2) * 0.3f, y = 4 + float(row) * 1.1f;
        const bool circle = (n + row) % 2 == 0;
        char text[320];
        std::snprintf(
            text, sizeof text,
            R"({"name": "%s_%d", "position": [%g, %g], "components": [{"type": "Rigidbody2D", "useAutoMass": true}, %s]})",
            circle ? "Ball" : "Crate", n, x, y,
            circle ? R"({"type": "CircleCollider2D", "radius": 0.4})"
                   : R"({"type": "BoxCollider2D", "size": [0.8, 0.8]})");
        add(text);
    }
    return R"({"name": "Lv_Bench", "components": [{"type": "LevelData", "condition": 1, "target": 9}],
               "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                            {"name": "Object", "children": [)" +
           objects + "]}]}";
}

struct Scene {
    engine::ManualClock clock;
    std::unique_ptr<Session> session;
    int characters = 0;

    explicit Scene(bool withCharacters) {
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        o.boot = true;
        engine::Log::SetConsoleEnabled(false);
        session = std::make_unique<Session>(o);
        engine::AssetFaults faults;
        engine::OwnedTemplate stored =
            session->Runtime().Templates().Parse(LevelText(withCharacters), "characters_bench", &faults);
        engine::Log::SetConsoleEnabled(true);
        if (!stored) {
            for (const engine::AssetFault& f : faults) std::fprintf(stderr, "%s\n", f.Line().c_str());
            std::abort();
        }
        engine::GameObject* level = session->Runtime().Instantiate(*stored);
        characters = int(level->GetComponentsInChildren<CharacterBase>().size());
        session->Runtime().Frame(0);
        // The hero sets off once the level's operations are done; here there are none to make.
        LevelManager::Instance()->ActiveObject(EventKey::ActiveObject{nullptr, true});
    }
};

void Run(benchmark::State& state, bool withCharacters) {
    double totalMs = 0;
    int characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene(withCharacters);
        characters = scene.characters;
        engine::Log::SetConsoleEnabled(false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) scene.session->Runtime().Frame(kStep);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        engine::Log::SetConsoleEnabled(true);
        scene.session.reset();
        state.ResumeTiming();
    }
    state.counters["characters"] = characters;
    state.counters["ms_per_step"] = benchmark::Counter(totalMs / kSteps, benchmark::Counter::kAvgIterations);
}

void BM_LevelWithCharacters(benchmark::State& state) {
    Run(state, true);
}
void BM_LevelWithoutCharacters(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_LevelWithCharacters)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_LevelWithoutCharacters)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
