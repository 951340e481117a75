#pragma once
// One headless run shared by every input of a harness: making a run per input would cost more
// than the input itself. Logging stays off; a fault is what the harness looks for, not a line.
#include <string>

#include "engine/clock.h"
#include "engine/log.h"
#include "session.h"

namespace fuzz_support {

struct SharedRun {
    engine::ManualClock clock;
    Session session;
    explicit SharedRun(std::string dataDir = {}, bool boot = false)
        : session(Options(std::move(dataDir), boot)) {
        engine::Log::SetConsoleEnabled(false);
    }
    SessionOptions Options(std::string dataDir, bool boot) {
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.dataDir = std::move(dataDir);
        o.clock = &clock;
        o.boot = boot;
        return o;
    }
    engine::Runtime& Runtime() { return session.Runtime(); }
};

// Made on first use and never destroyed: the run would otherwise go after the engine's own
// function-local tables at exit, and its objects with them.
inline SharedRun& Shared() {
    static SharedRun* run = new SharedRun;
    return *run;
}

}  // namespace fuzz_support
