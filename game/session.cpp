/*
 * Builds a run in a fixed order: the runtime from the stored options, then the component registry
 * and scene list, and last, if boot is set, the game scene.
 */
#include "session.h"

#include "engine/log.h"
#include "engine/registry.h"
#include "game_components.h"

namespace {
engine::RuntimeOptions RuntimeOptionsOf(const SessionOptions& o) {
    engine::RuntimeOptions r;
    r.assetsRoot = o.assetsRoot;
    r.dataDir = o.dataDir;
    r.appId = o.appId;
    r.seed = o.seed;
    r.clock = o.clock;
    r.backend = o.backend;
    return r;
}
}  // namespace

Session::Session(SessionOptions o) : options(std::move(o)) {
    runtime = std::make_unique<engine::Runtime>(RuntimeOptionsOf(options));
    RegisterGameComponents(runtime->Registry());
    // Order matters: GameSceneIndex is 1, so GameScene must stay second.
    runtime->SetSceneList({LogoScene, GameScene});
    if (options.boot) {
        // A failed load is only logged; the session still exists, and callers must ask Booted.
        booted = runtime->LoadSceneNow(GameSceneIndex);
        if (!booted)
            engine::Log::Error(std::string("[Session] The game scene did not load from ") + GameScene);
    }
}

Session::~Session() = default;
