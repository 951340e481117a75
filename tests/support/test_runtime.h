#pragma once
// A headless run for tests: assets from the repository, a manual clock, preferences in memory,
// every game component registered.
#include <memory>

#include "engine/clock.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "game_components.h"

namespace testing_support {

struct TestRun {
    engine::ManualClock clock;
    std::unique_ptr<engine::Runtime> runtime;

    explicit TestRun(std::string assetsRoot = PINFALL_ASSETS_DIR, uint64_t seed = 1,
                     std::string dataDir = {}) {
        engine::RuntimeOptions o;
        o.assetsRoot = std::move(assetsRoot);
        o.dataDir = std::move(dataDir);
        o.seed = seed;
        o.clock = &clock;
        runtime = std::make_unique<engine::Runtime>(o);
        RegisterGameComponents(runtime->Registry());
    }
    engine::Runtime& operator*() { return *runtime; }
    engine::Runtime* operator->() { return runtime.get(); }
    // Plays whole fixed-step frames for the given game seconds.
    void Step(float seconds) { runtime->RunFor(seconds); }
};

}  // namespace testing_support
