#pragma once
// A run of the game, put together in one place: the runtime and its options, every component
// the game has registered, the scene list, and — when asked — the game scene with its boot, so
// the window, the commands, the tests and the benchmarks all start a run the same way.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime.h"

namespace engine {
class Backend;
class Clock;
}  // namespace engine

struct SessionOptions {
    std::string assetsRoot;  // holds Prefabs/, Levels/, HardData/, Scenes/ …
    std::string dataDir;     // where the profile is saved; empty keeps it in memory
    std::string appId = "org.pinfall.knight";
    uint64_t seed = 1;
    engine::Clock* clock = nullptr;      // not owned; the system clock when null
    engine::Backend* backend = nullptr;  // not owned; headless when null
    // Places the game scene at once: the boot loads the profile, counts the launch and makes
    // the managers the game expects to find. Without it the run is empty (tests build their
    // own scenes; tools that only read files need nothing placed).
    bool boot = false;
};

class Session {
public:
    // The scenes by build index: the logo, then the game scene the level flow reloads.
    static constexpr const char* LogoScene = "Scenes/Logo";
    static constexpr const char* GameScene = "Scenes/Game";
    static constexpr int GameSceneIndex = 1;

    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Runtime& Runtime() { return *runtime; }
    engine::Runtime& operator*() { return *runtime; }
    engine::Runtime* operator->() { return runtime.get(); }
    const SessionOptions& Options() const { return options; }
    // False when the boot was asked for and the game scene did not load.
    bool Booted() const { return booted; }

    // Makes this the run that static forwarders (`T::Instance()`, `SaverData::…`) reach, for
    // code outside a frame when several sessions are alive.
    void MakeCurrent() { runtime->MakeCurrent(); }

private:
    SessionOptions options;
    std::unique_ptr<engine::Runtime> runtime;
    bool booted = false;
};
