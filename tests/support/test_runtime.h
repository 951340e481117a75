#pragma once
// A headless run for tests, made the way every run is made (a Session): assets from the
// repository, a manual clock, preferences in memory, every game component registered.
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "session.h"

namespace testing_support {

struct TestRun {
    engine::ManualClock clock;
    std::unique_ptr<Session> session;

    explicit TestRun(std::string assetsRoot = PINFALL_ASSETS_DIR, uint64_t seed = 1, std::string dataDir = {},
                     bool boot = false) {
        SessionOptions o;
        o.assetsRoot = std::move(assetsRoot);
        o.dataDir = std::move(dataDir);
        o.seed = seed;
        o.clock = &clock;
        o.boot = boot;
        session = std::make_unique<Session>(o);
    }
    engine::Runtime& operator*() { return session->Runtime(); }
    engine::Runtime* operator->() { return &session->Runtime(); }
    // Plays whole fixed-step frames for the given game seconds.
    void Step(float seconds) { session->Runtime().RunFor(seconds); }
};

}  // namespace testing_support
